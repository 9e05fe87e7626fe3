// Writes that meet another attachment's hold on the same row: another team
// member on a shared index, or another attachment of the embedded engine.
// A hold that ends soon is waited for and the write tried again until the
// engine keeps it; one that does not end is reported, never taken for done.
// A package rewrite holds its row, so a second writer of the clip comes after it.
#include "IndexDbFixture.h"

#include "index/FbSession.h"
#include "index/FbTransaction.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace {
using namespace std::chrono_literals;

// A second attachment that changes one row and keeps it locked until it
// commits or rolls back, as another member's write in progress does.
class RowHolder
{
public:
    RowHolder(const TNV_DB_ConnectParams& Params, const QString& FileName) : FSession(TFbSession::Attach(Params))
    {
        FTransaction = FSession->Begin(TFbTransaction::fbtReadWrite);
        FSession
            ->Statement(*FTransaction,
                        QStringLiteral("UPDATE PPTINFO_TABLE SET n_xinglevel = 5, s_levelxing_code = 'XJ', "
                                       "s_levelxing_text = '五级' WHERE s_filename = ?"))
            ->Execute(*FTransaction, {FileName});
    }
    void Commit() { FTransaction->Commit(); }
    void Rollback() { FTransaction->Rollback(); }

private:
    std::unique_ptr<TFbSession> FSession;
    std::unique_ptr<TFbTransaction> FTransaction;
};

struct WriteKind
{
    const char* Name;
    // Writes the row with star level 2 (or marks it deleted); whether the index says it is done.
    std::function<bool(TNV_DB_Mgr&, TNV_DB_FieldValue_Tag&)> Write;
    // Whether the stored row shows that write.
    std::function<bool(const TNV_DB_FieldValue_Tag*)> Shows;
};

bool StoreOne(TNV_DB_Mgr& Mgr, TNV_DB_FieldValue_Tag& Row)
{
    Row.SetXingLevel(2);
    return Mgr.AddDB_PPTInfo(&Row);
}

bool StoreBatch(TNV_DB_Mgr& Mgr, TNV_DB_FieldValue_Tag& Row)
{
    Row.SetXingLevel(2);
    Mgr.ClearDBValue();
    Mgr.AddItem()->Assign(&Row);
    try {
        return Mgr.AddDB_PPTInfo();
    } catch (const ENV_DB_Error&) {
        return false;
    }
}

bool MarkDeleted(TNV_DB_Mgr& Mgr, TNV_DB_FieldValue_Tag& Row)
{
    return Mgr.Delete_PPTInfo(0, Row.FileName);
}

bool HasTwoStars(const TNV_DB_FieldValue_Tag* Row)
{
    return Row != nullptr && Row->XingLevel == 2;
}

bool IsGone(const TNV_DB_FieldValue_Tag* Row)
{
    return Row == nullptr; // a marked row is no longer listed
}

const WriteKind C_WriteKinds[] = {
    {"OneRow", StoreOne, HasTwoStars},
    {"Batch", StoreBatch, HasTwoStars},
    {"DeleteMark", MarkDeleted, IsGone},
};

class WriteConflict : public IndexDbTest, public ::testing::WithParamInterface<IndexDbBackend>
{
protected:
    IndexDbBackend Backend() const override { return GetParam(); }

    void SetUp() override
    {
        IndexDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Row = MakeRow(0, QStringLiteral("contested.pptx"), 1);
        ASSERT_TRUE(Store(Row));
    }

    // The clip's row as listed now, or null when it is not listed.
    const TNV_DB_FieldValue_Tag* Listed() { return ListNames(CategoryFilter(0)).size() == 1 ? Mgr->Items(0) : nullptr; }

    TNV_DB_FieldValue_Tag Row;
};
} // namespace

TEST_P(WriteConflict, AHoldThatEndsSoonIsWaitedForAndTheWriteKept)
{
    for (const WriteKind& kind : C_WriteKinds) {
        SCOPED_TRACE(kind.Name);
        ASSERT_TRUE(Store(Row)); // as it was
        Row.SetXingLevel(1);
        ASSERT_TRUE(Store(Row));
        RowHolder holder(Module->ConnectParams(), Row.FileName);
        // The holder commits its own change while the write waits for it: the
        // engine then refuses the waiting write, which must be made again.
        std::thread release([&] {
            std::this_thread::sleep_for(300ms);
            holder.Commit();
        });
        TNV_DB_FieldValue_Tag mine;
        mine.Assign(&Row);
        const bool done = kind.Write(*Mgr, mine);
        release.join();
        EXPECT_TRUE(done);
        EXPECT_TRUE(kind.Shows(Listed())) << "the last writer's change is the one kept";
        Mgr->Delete_PPTInfo(1, QString()); // brings a marked row back for the next kind
    }
}

TEST_P(WriteConflict, AHoldThatDoesNotEndIsReportedAndNothingIsTakenForDone)
{
    // A hold that outlasts every wait fails a write after a second per
    // attempt, not ten; the kinds of write wait side by side.
    TNV_DB_ConnectParams params = Module->ConnectParams();
    params.LockTimeoutSeconds = 1;
    TdbfrmDataModule impatient(params);
    ASSERT_TRUE(impatient.Connected()) << impatient.LastError().toStdString();
    RowHolder holder(Module->ConnectParams(), Row.FileName);
    std::vector<std::thread> writers;
    std::vector<char> done(std::size(C_WriteKinds), 1);
    for (size_t index = 0; index < std::size(C_WriteKinds); ++index)
        writers.emplace_back([&, index] {
            TNV_DB_Mgr mgr(&impatient);
            TNV_DB_FieldValue_Tag mine;
            mine.Assign(&Row);
            done[index] = C_WriteKinds[index].Write(mgr, mine) ? 1 : 0;
        });
    for (std::thread& writer : writers)
        writer.join();
    for (size_t index = 0; index < std::size(C_WriteKinds); ++index)
        EXPECT_EQ(done[index], 0) << C_WriteKinds[index].Name << " was taken for done";
    holder.Rollback();
    const TNV_DB_FieldValue_Tag* listed = Listed();
    ASSERT_NE(listed, nullptr) << "the row is neither changed nor marked";
    EXPECT_EQ(listed->XingLevel, 1);
}

// Two members classify the same clip at once: the second one's package write
// starts only after the first one's package and row are both written, and the
// row ends with the second one's values, as its package does.
TEST_P(WriteConflict, ASecondWriterOfAClipComesAfterTheFirstOnesPackageAndRow)
{
    TdbfrmDataModule otherModule(Module->ConnectParams());
    ASSERT_TRUE(otherModule.Connected());
    TNV_DB_Mgr other(&otherModule);
    std::mutex lock;
    QStringList events;
    const auto note = [&](const QString& event) {
        std::lock_guard guard(lock);
        events << event;
    };
    std::promise<void> firstHolds;
    std::thread first([&] {
        TNV_DB_FieldValue_Tag mine;
        mine.Assign(&Row);
        mine.SetXingLevel(3);
        EXPECT_TRUE(Mgr->HoldRowAndWrite(&mine, [&] {
            note(QStringLiteral("first package"));
            firstHolds.set_value();
            std::this_thread::sleep_for(400ms);
            note(QStringLiteral("first package written"));
            return true;
        }));
    });
    firstHolds.get_future().wait();
    TNV_DB_FieldValue_Tag theirs;
    theirs.Assign(&Row);
    theirs.SetXingLevel(4);
    int starsSeenBySecond = -1;
    EXPECT_TRUE(other.HoldRowAndWrite(&theirs, [&] {
        note(QStringLiteral("second package"));
        TNV_DB_Mgr reader(Module.get());
        bool isOver = false;
        const TNV_DB_FieldValue_Tag filter = CategoryFilter(0);
        if (reader.QueryDB_PPTInfo_Level(&filter, 0, 0, isOver) && reader.Count() == 1)
            starsSeenBySecond = reader.Items(0)->XingLevel;
        return true;
    }));
    first.join();
    EXPECT_EQ(events, (QStringList{"first package", "first package written", "second package"}));
    EXPECT_EQ(starsSeenBySecond, 3) << "the first writer's row was stored before the second wrote its package";
    const TNV_DB_FieldValue_Tag* listed = Listed();
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(listed->XingLevel, 4);
}

TEST_P(WriteConflict, APackageWriteThatFailsLeavesTheRowAsItWas)
{
    TNV_DB_FieldValue_Tag mine;
    mine.Assign(&Row);
    mine.SetXingLevel(4);
    EXPECT_FALSE(Mgr->HoldRowAndWrite(&mine, [] { return false; }));
    const TNV_DB_FieldValue_Tag* listed = Listed();
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(listed->XingLevel, 1);
    // The hold ended with the failed write: the next writer is not kept waiting.
    mine.SetXingLevel(2);
    EXPECT_TRUE(Mgr->AddDB_PPTInfo(&mine));
}

INSTANTIATE_TEST_SUITE_P(Engines, WriteConflict, ::testing::Values(IndexDbBackend::Embedded, IndexDbBackend::Server),
                         [](const auto& info) {
                             return std::string(info.param == IndexDbBackend::Server ? "Server" : "Embedded");
                         });
