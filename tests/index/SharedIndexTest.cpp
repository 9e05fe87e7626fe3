// A shared index on the tests' own Firebird server: an empty database gains
// the schema on first connect, once, however many members connect together;
// a database of something else, a wrong password and a server that is not
// there are refused with the user's message and the engine's reason.
#include "IndexDbFixture.h"

#include "index/FbClient.h"
#include "index/FbCursor.h"
#include "index/FbSession.h"
#include "index/NV_DB_Schema.h"
#include "index/NV_DB_SchemaSetup.h"
#include "support/FirebirdTestServer.h"

#include <QUuid>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <barrier>
#include <thread>
#include <vector>

namespace {
class SharedIndex : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const FirebirdTestServer& server = FirebirdTestServer::Shared();
        if (!server.Running()) {
            if (FirebirdTestServer::Required())
                FAIL() << server.Error().toStdString();
            GTEST_SKIP() << "no Firebird server for the shared-index cases: " << server.Error().toStdString();
        }
        Params.Database = server.DatabaseString(QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".fdb"));
        Params.UserName = server.UserName();
        Params.Password = server.Password();
        Params.ForcedWrites = false;
    }

    // A database with nothing in it, as a server administrator would make one.
    void MakeEmptyDatabase(const QString& Statement = {}) const
    {
        auto session = TFbSession::Create(Params);
        if (Statement.isEmpty())
            return;
        auto transaction = session->Begin(TFbTransaction::fbtReadWrite);
        session->ExecuteImmediate(*transaction, Statement);
        transaction->Commit();
    }

    qint64 VersionRows() const
    {
        auto session = TFbSession::Attach(Params);
        auto transaction = session->Begin(TFbTransaction::fbtReadOnlySnapshot);
        auto statement = session->Statement(*transaction, QStringLiteral("SELECT COUNT(*) FROM SLIDORA_SCHEMA"));
        auto cursor = statement->Open(*transaction, {});
        return cursor->Next() ? cursor->Row().Integer(0) : -1;
    }

    // Several members start their programs at the same moment; the reasons
    // of those whose connect failed, empty for those that connected.
    std::vector<std::string> ConnectTogether(int Members) const
    {
        std::barrier start(Members);
        std::vector<std::string> errors(Members);
        std::vector<std::thread> threads;
        for (int member = 0; member < Members; ++member)
            threads.emplace_back([&, member] {
                start.arrive_and_wait();
                TdbfrmDataModule module(Params);
                if (!module.Connected())
                    errors[member] = module.LastErrorDetail().toStdString();
            });
        for (std::thread& thread : threads)
            thread.join();
        return errors;
    }

    TNV_DB_ConnectParams Params;
};
} // namespace

TEST_F(SharedIndex, AnEmptyDatabaseGainsTheSchemaOnFirstConnect)
{
    MakeEmptyDatabase();
    TdbfrmDataModule module(Params);
    ASSERT_TRUE(module.Connected()) << module.LastErrorDetail().toStdString();
    TNV_DB_Mgr mgr(&module);
    const QList<TNV_Level_Code_Text> pairs = {TNV_Level_Code_Text{}};
    EXPECT_EQ(mgr.QueryDB_PPTClipCount(&pairs), 0);
    EXPECT_TRUE(mgr.Delete_PPTInfo(2, QString()));
    EXPECT_EQ(VersionRows(), 1);
}

TEST_F(SharedIndex, MembersConnectingTogetherCreateTheSchemaOnce)
{
    MakeEmptyDatabase();
    for (const std::string& error : ConnectTogether(4))
        EXPECT_EQ(error, "");
    EXPECT_EQ(VersionRows(), 1);
}

TEST_F(SharedIndex, CreateDatabaseMakesAWorkingIndexAndRefusesASecondTime)
{
    QString error;
    ASSERT_TRUE(TNV_DB_SchemaSetup::CreateDatabase(Params, error)) << error.toStdString();
    {
        TdbfrmDataModule module(Params);
        ASSERT_TRUE(module.Connected()) << module.LastErrorDetail().toStdString();
        TNV_DB_Mgr mgr(&module);
        EXPECT_TRUE(mgr.Delete_PPTInfo(2, QString()));
    }
    EXPECT_FALSE(TNV_DB_SchemaSetup::CreateDatabase(Params, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(VersionRows(), 1);
}

struct RefusedCase
{
    const char* Name;
    const char* Expected; // part of the engine's reason
};

class SharedIndexRefused : public SharedIndex, public ::testing::WithParamInterface<RefusedCase>
{
};

TEST_P(SharedIndexRefused, WithTheUsersMessageAndTheReason)
{
    const std::string name = GetParam().Name;
    if (name == "OtherTables") {
        MakeEmptyDatabase(QStringLiteral("CREATE TABLE SOMEONE_ELSES (n INTEGER)"));
    } else if (name == "WrongPassword") {
        MakeEmptyDatabase();
        Params.Password = QStringLiteral("not-the-password");
    } else if (name == "NoServer") {
        // A port nobody listens on: the server of the test program, stopped.
        FirebirdTestServer gone;
        ASSERT_TRUE(gone.Running()) << gone.Error().toStdString();
        Params.Database = gone.DatabaseString(QStringLiteral("x.fdb"));
        gone.Stop();
    }
    TdbfrmDataModule module(Params);
    EXPECT_FALSE(module.Connected());
    EXPECT_TRUE(module.LastError().startsWith(QString::fromUtf16(C_DB_LoadFailedText)));
    EXPECT_TRUE(module.LastErrorDetail().contains(QString::fromUtf8(GetParam().Expected)))
        << module.LastErrorDetail().toStdString();
    EXPECT_FALSE(module.LastError().contains(Params.Password));
}

INSTANTIATE_TEST_SUITE_P(Cases, SharedIndexRefused,
                         ::testing::Values(RefusedCase{"OtherTables", "holds no Slidora index"},
                                           RefusedCase{"WrongPassword", "password"},
                                           RefusedCase{"NoServer", "127.0.0.1"}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A port that takes the connection but never answers, as a wrong port may:
// the member is told within the connect timeout instead of waiting for ever.
TEST_F(SharedIndex, APortThatNeverAnswersIsReportedInsteadOfHanging)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    Params.Database = QStringLiteral("127.0.0.1/%1:/nowhere/x.fdb").arg(ntohs(address.sin_port));
    TdbfrmDataModule module(Params);
    ::close(listener);
    EXPECT_FALSE(module.Connected());
    EXPECT_TRUE(module.LastError().startsWith(QString::fromUtf16(C_DB_LoadFailedText)));
}

// Members whose program is newer than the shared index all open it at once:
// each waits for the one that upgrades, none fails, the upgrade runs once.
TEST_F(SharedIndex, MembersOpeningAnOlderIndexTogetherUpgradeItOnce)
{
    QString error;
    ASSERT_TRUE(TNV_DB_SchemaSetup::CreateDatabase(Params, error)) << error.toStdString();
    {
        auto session = TFbSession::Attach(Params);
        for (const char* sql : {"DROP TRIGGER PPTINFO_TABLE_FILES", "DROP TABLE PPTINFO_FILES",
                                "UPDATE SLIDORA_SCHEMA SET n_version = 1"}) {
            auto transaction = session->Begin(TFbTransaction::fbtReadWrite);
            session->ExecuteImmediate(*transaction, QString::fromLatin1(sql));
            transaction->Commit();
        }
    }
    for (const std::string& error : ConnectTogether(4))
        EXPECT_EQ(error, "");
    auto session = TFbSession::Attach(Params);
    auto transaction = session->Begin(TFbTransaction::fbtReadOnlySnapshot);
    auto statement =
        session->Statement(*transaction, QStringLiteral("SELECT MIN(n_version), COUNT(*) FROM SLIDORA_SCHEMA"));
    auto cursor = statement->Open(*transaction, {});
    ASSERT_TRUE(cursor->Next());
    EXPECT_EQ(cursor->Row().Integer(0), TNV_DB_Schema::C_SchemaVersion);
    EXPECT_EQ(cursor->Row().Integer(1), 1);
}
