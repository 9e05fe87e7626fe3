// The listing on a worker thread while the user-interface thread counts and an
// operation thread writes, as the main window and its dialogs use the manager.
// This program also runs under ThreadSanitizer.
#include "IndexDbFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// 120 rows alternate between categories 0 and 1 and are stored in one batch write of the manager's
// list.
TEST_P(IndexDbBackendTest, ListingCountAndWritesRunTogether)
{
    constexpr int initial = 120;
    constexpr int written = 40;
    Mgr->ClearDBValue();
    for (int index = 0; index < initial; ++index) {
        const TNV_DB_FieldValue_Tag row = MakeRow(index % 2, QStringLiteral("t%1.pptx").arg(index));
        Mgr->AddItem()->Assign(&row);
    }
    ASSERT_TRUE(Mgr->AddDB_PPTInfo());
    // The list is cleared so the lister's pages start empty.
    Mgr->ClearDBValue();
    std::vector<TNV_DB_FieldValue_Tag> extra;
    for (int index = 0; index < written; ++index)
        extra.push_back(MakeRow(index % 2, QStringLiteral("x%1.pptx").arg(index)));

    std::atomic<bool> done{false};
    std::atomic<int> pages{0};
    // The lister pages category 0 in pages of 20 and starts over after each ending page until done
    // is set; pages are never cleared, so the list only grows.
    std::thread lister([&] {
        const TNV_DB_FieldValue_Tag filter = CategoryFilter(0);
        while (!done.load()) {
            int rowTo = 0;
            bool isOver = false;
            while (!isOver && !done.load()) {
                const int rowFrom = rowTo + 1;
                rowTo += 20;
                Mgr->NewThreadFlagGUID(); // as the grid worker does before every page
                if (!Mgr->QueryDB_PPTInfo_Level(&filter, rowFrom, rowTo, isOver))
                    break;
                ++pages;
            }
        }
    });
    std::atomic<bool> writesOk{true};
    // Each extra row is added and marked deleted, then all marks in category 1 are lifted, so by
    // the end all 40 rows are present (160 in total).
    std::thread writer([&] {
        for (const TNV_DB_FieldValue_Tag& row : extra) {
            if (!Mgr->AddDB_PPTInfo(&row))
                writesOk = false;
            if (!Mgr->Delete_PPTInfo(0, row.FileName) || !Mgr->Delete_PPTInfo(1, QString()))
                writesOk = false;
        }
    });

    const QList<TNV_Level_Code_Text> pairs = {TNV_Level_Code_Text{CategoryCode(0), CategoryText(0)},
                                              TNV_Level_Code_Text{CategoryCode(1), CategoryText(1)}};
    int counted = 0;
    for (int round = 0; round < 20; ++round) {
        const int count = Mgr->QueryDB_PPTClipCount(&pairs);
        // A page request renews the mark and may cancel a count in progress.
        EXPECT_TRUE(count == -1 || (count >= initial && count <= initial + written)) << count;
        counted += count > 0;
    }
    writer.join();
    // At least five pages must have run, so the listing truly overlapped the counts and writes.
    while (pages.load() < 5)
        std::this_thread::yield();
    done = true;
    lister.join();

    EXPECT_TRUE(writesOk.load());
    // Renews the mark first, as a page request does, so the final count is taken after that
    // renewal.
    Mgr->NewThreadFlagGUID();
    EXPECT_EQ(Mgr->QueryDB_PPTClipCount(&pairs), initial + written);
    // Half of the 160 rows are in category 0.
    EXPECT_EQ(ListNames(CategoryFilter(0)).size(), static_cast<qsizetype>((initial + written) / 2));
}

// 60 rows give 30 per category. Each thread pages its own manager five times in pages of 7, so
// each should see 150 rows.
TEST_P(IndexDbBackendTest, TwoListingThreadsEachUseTheirOwnManagers)
{
    for (int index = 0; index < 60; ++index)
        ASSERT_TRUE(Store(MakeRow(index % 2, QStringLiteral("m%1.pptx").arg(index))));
    TNV_DB_Mgr second(Module.get());
    auto pageAll = [](TNV_DB_Mgr& mgr, int category, std::atomic<int>& rows) {
        const TNV_DB_FieldValue_Tag filter = CategoryFilter(category);
        for (int round = 0; round < 5; ++round) {
            mgr.ClearDBValue();
            int rowTo = 0;
            bool isOver = false;
            while (!isOver) {
                const int rowFrom = rowTo + 1;
                rowTo += 7;
                if (!mgr.QueryDB_PPTInfo_Level(&filter, rowFrom, rowTo, isOver))
                    break;
            }
            rows += mgr.Count();
        }
    };
    std::atomic<int> first{0}, other{0};
    std::thread a([&] { pageAll(*Mgr, 0, first); });
    std::thread b([&] { pageAll(second, 1, other); });
    a.join();
    b.join();
    EXPECT_EQ(first.load(), 150);
    EXPECT_EQ(other.load(), 150);
}
