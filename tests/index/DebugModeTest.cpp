// Debug mode (IsRaise): the index hands the errors it would otherwise turn into
// a failure result to its caller, also those raised on the count's own threads,
// which must reach the calling thread instead of ending the process.
#include "IndexDbFixture.h"

#include "common/DebugMode.h"
#include "index/FbSession.h"
#include "index/FbTransaction.h"
#include "index/NV_DB_ClipCounter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <stdexcept>

namespace {
// Debug mode for the length of a test.
class DebugModeOn
{
public:
    DebugModeOn() : FWas(IsRaise.exchange(true)) {}
    ~DebugModeOn() { IsRaise = FWas; }
    DebugModeOn(const DebugModeOn&) = delete;
    DebugModeOn& operator=(const DebugModeOn&) = delete;

private:
    bool FWas;
};

void Execute(const TNV_DB_ConnectParams& params, std::initializer_list<QString> statements)
{
    auto session = TFbSession::Attach(params);
    for (const QString& sql : statements) {
        auto transaction = session->Begin(TFbTransaction::fbtReadWrite);
        session->ExecuteImmediate(*transaction, sql);
        transaction->Commit();
    }
}
} // namespace

TEST(DataModuleDebugMode, AFailedConnectionReachesTheCaller)
{
    TempDir temp;
    TNV_DB_ConnectParams params;
    params.Database = temp.write(QStringLiteral("db/index.fdb"), QByteArray(64 * 1024, '\x5A'));
    params.UserName = QString::fromLatin1(C_DB_UserName);
    TdbfrmDataModule module(params);
    EXPECT_FALSE(module.Connected());

    const DebugModeOn debug;
    try {
        module.ConnDB();
        ADD_FAILURE() << "ConnDB did not throw";
    } catch (const ENV_DB_Error& error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).startsWith(QString::fromUtf16(C_DB_LoadFailedText)));
    }
    EXPECT_FALSE(module.Connected());
    EXPECT_THROW(TdbfrmDataModule{params}, ENV_DB_Error);
}

TEST_F(IndexDbTest, InDebugModeACountErrorOnItsHelperThreadReachesTheCaller)
{
    ASSERT_TRUE(Store(MakeRow(0, QStringLiteral("a.pptx"))));
    Execute(Module->ConnectParams(), {QStringLiteral("UPDATE PPTINFO_FILES SET b_countrow = 'not a count row'")});
    const QList<TNV_Level_Code_Text> pairs = {TNV_Level_Code_Text{CategoryCode(0), CategoryText(0)}};
    EXPECT_EQ(Mgr->QueryDB_PPTClipCount(&pairs), 0);
    // On the user-interface thread the count runs on a helper thread.
    const DebugModeOn debug;
    EXPECT_ANY_THROW(Mgr->QueryDB_PPTClipCount(&pairs));
}

TEST_F(IndexDbTest, AnExceptionOnAReaderThreadOfTheCountReachesTheCaller)
{
    // Row numbers far apart make pieces for more than one reader.
    ASSERT_TRUE(Store(MakeRow(0, QStringLiteral("a.pptx"))));
    Execute(Module->ConnectParams(),
            {QStringLiteral("INSERT INTO PPTINFO_FILES (n_number, n_listable, b_countrow) VALUES (500000, 1, '')")});
    const QList<TNV_Level_Code_Text> pairs = {TNV_Level_Code_Text{CategoryCode(0), CategoryText(0)}};
    const TNV_DB_ClipCounter counter;
    // The readers poll for cancellation on their own threads.
    const auto failing = []() -> bool { throw std::runtime_error("the poll failed"); };
    EXPECT_THROW(counter.Count(*Module, pairs, failing), std::runtime_error);
    EXPECT_EQ(counter.Count(*Module, pairs, [] { return false; }), 1);
}
