// Counting clips by category pairs, and stopping a listing or a count by
// replacing the manager's ThreadFlagGUID.
#include "IndexDbFixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// Of the eight rows stored, five count: the two in category 0 and those in categories 1, 2 and 5.
// gone.pptx has lost its file, marked.pptx is marked by mode 0, and ~$lock.pptx is left out by its
// name.
TEST_P(IndexDbBackendTest, CountsListableClipsOfTheGivenCategoriesAndTheBin)
{
    ASSERT_TRUE(Store(MakeRow(0, QStringLiteral("c0a.pptx"))));
    ASSERT_TRUE(Store(MakeRow(0, QStringLiteral("c0b.pptx"))));
    ASSERT_TRUE(Store(MakeRow(1, QStringLiteral("c1.pptx"))));
    ASSERT_TRUE(Store(MakeRow(2, QStringLiteral("c2.pptx"))));
    ASSERT_TRUE(Store(MakeRow(5, QStringLiteral("bin.pptx"))));
    const TNV_DB_FieldValue_Tag gone = MakeRow(0, QStringLiteral("gone.pptx"));
    ASSERT_TRUE(Store(gone));
    QFile::remove(gone.FileName);
    const TNV_DB_FieldValue_Tag marked = MakeRow(1, QStringLiteral("marked.pptx"));
    ASSERT_TRUE(Store(marked));
    ASSERT_TRUE(Mgr->Delete_PPTInfo(0, marked.FileName));
    ASSERT_TRUE(Store(MakeRow(0, QStringLiteral("~$lock.pptx"))));

    // bin.pptx, in category 5, lies outside pairs 0 to 4, so the fifth counted row comes in
    // through the trailing empty pair.
    auto pair = [](int index) { return TNV_Level_Code_Text{CategoryCode(index), CategoryText(index), false, true}; };
    const QList<TNV_Level_Code_Text> all = {pair(0), pair(1), pair(2), pair(3), pair(4), TNV_Level_Code_Text{}};
    // Puts a row in the manager's list so that the next check can show the count empties it.
    Mgr->AddItem();
    EXPECT_EQ(Mgr->QueryDB_PPTClipCount(&all), 5);
    EXPECT_EQ(Mgr->Count(), 0); // the count clears the current rows

    const QList<TNV_Level_Code_Text> firstTwo = {pair(0), pair(1)};
    // c0a, c0b and c1 give 3.
    EXPECT_EQ(Mgr->QueryDB_PPTClipCount(&firstTwo), 3);
    // Codes and texts are tested each against its own list.
    const QList<TNV_Level_Code_Text> crossed = {TNV_Level_Code_Text{CategoryCode(0), CategoryText(1)},
                                                TNV_Level_Code_Text{CategoryCode(1), CategoryText(0)}};
    // The codes {0, 1} and the texts {1, 0} each cover both categories, so the same three rows
    // match.
    EXPECT_EQ(Mgr->QueryDB_PPTClipCount(&crossed), 3);
    const QList<TNV_Level_Code_Text> none;
    // An empty list and a null pointer both give 0 rather than counting every row.
    EXPECT_EQ(Mgr->QueryDB_PPTClipCount(&none), 0);
    EXPECT_EQ(Mgr->QueryDB_PPTClipCount(nullptr), 0);
}

TEST_P(IndexDbBackendTest, ARenewedMarkMakesTheRunningCountReturnMinusOne)
{
    // Empties the list so that the following write stores only these 400 rows.
    Mgr->ClearDBValue();
    for (int index = 0; index < 400; ++index) {
        const TNV_DB_FieldValue_Tag row = MakeRow(0, QStringLiteral("n%1.pptx").arg(index));
        Mgr->AddItem()->Assign(&row);
    }
    // With no argument, the write stores every row in the manager's list.
    ASSERT_TRUE(Mgr->AddDB_PPTInfo());
    const QList<TNV_Level_Code_Text> pairs = {TNV_Level_Code_Text{CategoryCode(0), CategoryText(0)}};
    // The count lets the event loop run between rows; an event queued now renews the mark then.
    QTimer::singleShot(0, [this] { Mgr->NewThreadFlagGUID(); });
    // The first count is stopped by the renewed mark and returns -1. The second, with no renewal
    // queued, reads all 400.
    EXPECT_EQ(Mgr->QueryDB_PPTClipCount(&pairs), -1);
    EXPECT_EQ(Mgr->QueryDB_PPTClipCount(&pairs), 400);
}

TEST_P(IndexDbBackendTest, ARenewedMarkStopsTheListingAndKeepsTheRowsRead)
{
    Mgr->ClearDBValue();
    constexpr int rows = 1000;
    for (int index = 0; index < rows; ++index) {
        const TNV_DB_FieldValue_Tag row = MakeRow(0, QStringLiteral("s%1.pptx").arg(index));
        Mgr->AddItem()->Assign(&row);
    }
    ASSERT_TRUE(Mgr->AddDB_PPTInfo());
    // Clears the list after the write, so Count() afterwards holds only the rows the listing
    // reads.
    Mgr->ClearDBValue();
    const TNV_DB_FieldValue_Tag filter = CategoryFilter(0);

    // stop lets the renewer leave its wait if the listing ends before five rows, so join cannot
    // hang.
    std::atomic<bool> stop{false};
    std::thread renewer([&] {
        // Waiting for five rows makes the renewal land while the listing is running, from another
        // thread.
        while (!stop.load() && Mgr->Count() < 5)
            std::this_thread::yield();
        Mgr->NewThreadFlagGUID();
    });
    bool isOver = false;
    const bool result = Mgr->QueryDB_PPTInfo_Level(&filter, 0, 0, isOver);
    stop = true;
    renewer.join();
    // The stopped listing returns false but keeps between 5 and 999 rows, each a valid item.
    EXPECT_FALSE(result);
    EXPECT_GE(Mgr->Count(), 5);
    EXPECT_LT(Mgr->Count(), rows);
    for (int index = 0; index < Mgr->Count(); ++index)
        ASSERT_NE(Mgr->Items(index), nullptr);
}

TEST_P(IndexDbBackendTest, CountTestsFilesWhoseStoredFolderIsWrittenDifferently)
{
    TNV_DB_FieldValue_Tag slash = MakeRow(0, QStringLiteral("slash.pptx"));
    // The stored folder ends in a slash, yet the count still finds the file.
    slash.FilePath += u'/';
    ASSERT_TRUE(Store(slash));
    TNV_DB_FieldValue_Tag gone = MakeRow(0, QStringLiteral("gone-too.pptx"));
    gone.FilePath += u'/';
    ASSERT_TRUE(Store(gone));
    QFile::remove(gone.FileName);
    const TNV_DB_FieldValue_Tag hidden = MakeRow(0, QStringLiteral(".hidden.pptx"));
    ASSERT_TRUE(Store(hidden));
    // A link to a package counts like the package; a link to nothing does not.
    TNV_DB_FieldValue_Tag link = MakeRow(0, QStringLiteral("link.pptx"));
    ASSERT_TRUE(Store(link));
    QFile::remove(link.FileName);
    ASSERT_TRUE(QFile::link(hidden.FileName, link.FileName));
    TNV_DB_FieldValue_Tag dangling = MakeRow(0, QStringLiteral("dangling.pptx"));
    ASSERT_TRUE(Store(dangling));
    QFile::remove(dangling.FileName);
    ASSERT_TRUE(QFile::link(Temp->file(QStringLiteral("nothing.pptx")), dangling.FileName));
    const QList<TNV_Level_Code_Text> pairs = {TNV_Level_Code_Text{CategoryCode(0), CategoryText(0)}};
    // Three rows count: slash.pptx, .hidden.pptx and link.pptx. gone-too.pptx and dangling.pptx
    // have no file to reach.
    EXPECT_EQ(Mgr->QueryDB_PPTClipCount(&pairs), 3);
}

TEST_P(IndexDbBackendTest, RepeatedCountsFollowWritesDeletesAndFiles)
{
    const QList<TNV_Level_Code_Text> pairs = {TNV_Level_Code_Text{CategoryCode(0), CategoryText(0)}};
    const TNV_DB_FieldValue_Tag first = MakeRow(0, QStringLiteral("first.pptx"));
    ASSERT_TRUE(Store(first));
    EXPECT_EQ(Mgr->QueryDB_PPTClipCount(&pairs), 1);
    // A second count with nothing changed gives the same result.
    EXPECT_EQ(Mgr->QueryDB_PPTClipCount(&pairs), 1);
    const TNV_DB_FieldValue_Tag second = MakeRow(0, QStringLiteral("second.pptx"));
    ASSERT_TRUE(Store(second));
    EXPECT_EQ(Mgr->QueryDB_PPTClipCount(&pairs), 2);
    // Another manager on the same database writes: this one sees it too.
    TNV_DB_Mgr other(Module.get());
    // Mode 0 from the other manager marks first.pptx, dropping this manager's count to 1.
    ASSERT_TRUE(other.Delete_PPTInfo(0, first.FileName));
    EXPECT_EQ(Mgr->QueryDB_PPTClipCount(&pairs), 1);
    // Mode 1 takes the mark back, so first.pptx counts again and the total returns to 2.
    ASSERT_TRUE(other.Delete_PPTInfo(1, QString()));
    EXPECT_EQ(Mgr->QueryDB_PPTClipCount(&pairs), 2);
    // Files are tested afresh on every count.
    QFile::remove(second.FileName);
    EXPECT_EQ(Mgr->QueryDB_PPTClipCount(&pairs), 1);
    const QList<TNV_Level_Code_Text> otherPairs = {TNV_Level_Code_Text{CategoryCode(1), CategoryText(1)}};
    // No row here is in category 1, so its count is 0.
    EXPECT_EQ(Mgr->QueryDB_PPTClipCount(&otherPairs), 0);
}
