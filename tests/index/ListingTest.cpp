// The paged listing: filters, ordering, row ranges, continued paging, the file
// tests, and values with quotes and non-ASCII text.
#include "IndexDbFixture.h"

#include "common/NV_LibraryLayout.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace {
// Builds a timestamp at the given hour (noon by default) on a day of March 2024, so the tests can
// order rows by day alone; Day(9) sorts after Day(1) and before Day(20).
QDateTime Day(int day, int hour = 12)
{
    return QDateTime(QDate(2024, 3, day), QTime(hour, 0));
}
} // namespace

// Expected order: five.pptx leads on its 5 stars. Among the 2-star rows, new.pptx (day 9) comes
// first. The row whose write time moved to day 2 is expected ahead of the row whose update time
// moved to day 3. The remaining equal rows go by name, with Ä-old after b-old, so Ä is not sorted
// as A. zero.pptx comes last despite the latest day, because it has no stars.
TEST_P(IndexDbBackendTest, DefaultOrderIsStarsThenTimesDescendingThenNameAscending)
{
    // One row value is reused so single fields can be changed after MakeRow and before storing.
    TNV_DB_FieldValue_Tag row;
    ASSERT_TRUE(Store(MakeRow(0, QStringLiteral("b-old.pptx"), 2, Day(1))));
    ASSERT_TRUE(Store(MakeRow(0, QStringLiteral("five.pptx"), 5, Day(1))));
    ASSERT_TRUE(Store(MakeRow(0, QStringLiteral("new.pptx"), 2, Day(9))));
    ASSERT_TRUE(Store(MakeRow(0, QStringLiteral("a-old.pptx"), 2, Day(1))));
    row = MakeRow(0, QStringLiteral("written-later.pptx"), 2, Day(1));
    row.LastWriteTime = Day(2);
    ASSERT_TRUE(Store(row));
    row = MakeRow(0, QStringLiteral("updated-later.pptx"), 2, Day(1));
    row.UpDate_DateTime_Tag = Day(3);
    ASSERT_TRUE(Store(row));
    ASSERT_TRUE(Store(MakeRow(0, QStringLiteral("zero.pptx"), 0, Day(20))));
    ASSERT_TRUE(Store(MakeRow(0, QStringLiteral("Ä-old.pptx"), 2, Day(1))));

    // A default-constructed filter is expected to list every stored row.
    TNV_DB_FieldValue_Tag all; // no slot, no star level, no folder
    EXPECT_EQ(ListNames(all), (QStringList{"five.pptx", "new.pptx", "written-later.pptx", "updated-later.pptx",
                                           "a-old.pptx", "b-old.pptx", "Ä-old.pptx", "zero.pptx"}));
}

// Name becomes the test's name suffix through the lambda at the end of INSTANTIATE_TEST_SUITE_P.
// Apply changes a default filter. Expected holds the names in listing order.
struct FilterCase
{
    const char* Name;
    std::function<void(TNV_DB_FieldValue_Tag&)> Apply;
    QStringList Expected;
};

// The test parameter slot holds the filter case, so this fixture derives from IndexDbTest and not
// from the backend-parametrised fixture.
class ListingFilter : public IndexDbTest, public ::testing::WithParamInterface<FilterCase>
{
protected:
    // Rows: plain (cat 0, no values), themed (cat 0, theme T1, 3 stars, tags a;b),
    // flagged (cat 0, flag group 1 F1, 3 stars, tag b), other (cat 1), unsorted (bin).
    void Fill()
    {
        // Five rows with distinct stars and days, so each case's expected list can be checked in
        // full.
        ASSERT_TRUE(Store(MakeRow(0, QStringLiteral("plain.pptx"), 0, Day(5))));
        TNV_DB_FieldValue_Tag row = MakeRow(0, QStringLiteral("themed.pptx"), 3, Day(4));
        // The theme text holds a quote and non-ASCII characters, so the ThemeEquals case checks
        // that quoted values match as stored.
        row.SetLevel2(0, QStringLiteral("T1"), QStringLiteral("主题'1"), false, false);
        // The comment text is a semicolon-separated tag list; the tag cases treat "a;b" as the
        // tags a and b.
        row.SetCommentText(QStringLiteral("a;b"));
        ASSERT_TRUE(Store(row));
        row = MakeRow(0, QStringLiteral("flagged.pptx"), 3, Day(3));
        row.SetLevel2(1, QStringLiteral("F1"), QStringLiteral("旗"), false, false);
        row.SetCommentText(QStringLiteral("b"));
        ASSERT_TRUE(Store(row));
        ASSERT_TRUE(Store(MakeRow(1, QStringLiteral("other.pptx"), 1, Day(2))));
        // Category 5 is the unsorted row that only the AwaitingSorting case selects.
        ASSERT_TRUE(Store(MakeRow(5, QStringLiteral("unsorted.pptx"), 0, Day(1))));
    }
};

// Fills the table, applies the case to an empty filter, and compares the names in order.
TEST_P(ListingFilter, SelectsTheRows)
{
    Fill();
    TNV_DB_FieldValue_Tag filter;
    GetParam().Apply(filter);
    EXPECT_EQ(ListNames(filter), GetParam().Expected);
}

// Order with no filter: themed (3 stars, day 4), flagged (3 stars, day 3), other (1 star), plain
// (0 stars, day 5), then unsorted (0 stars, day 1).
INSTANTIATE_TEST_SUITE_P(
    Filters, ListingFilter,
    ::testing::Values(
        FilterCase{"Nothing",
                   [](TNV_DB_FieldValue_Tag&) {},
                   {"themed.pptx", "flagged.pptx", "other.pptx", "plain.pptx", "unsorted.pptx"}},
        FilterCase{"Category",
                   [](TNV_DB_FieldValue_Tag& f) {
                       // Both code and text are compared. The next case keeps code L0 with text
                       // "x" and matches nothing. An empty code and text selects only the
                       // category-5 row.
                       f.SetLevel1(QStringLiteral("L0"), IndexDbTest::CategoryText(0), false, true);
                   },
                   {"themed.pptx", "flagged.pptx", "plain.pptx"}},
        FilterCase{
            "CategoryCodeWithWrongText",
            [](TNV_DB_FieldValue_Tag& f) { f.SetLevel1(QStringLiteral("L0"), QStringLiteral("x"), false, true); },
            {}},
        FilterCase{
            "AwaitingSorting", [](TNV_DB_FieldValue_Tag& f) { f.SetLevel1({}, {}, false, true); }, {"unsorted.pptx"}},
        FilterCase{"ThemeEquals",
                   [](TNV_DB_FieldValue_Tag& f) {
                       // The last argument switches a slot filter on. With empty code and text the
                       // slot must be empty, and this includes rows of other categories. The third
                       // argument set to true accepts any value in that slot. A slot whose last
                       // argument is false is ignored even with code "zz".
                       f.SetLevel2(0, QStringLiteral("T1"), QStringLiteral("主题'1"), false, true);
                   },
                   {"themed.pptx"}},
        FilterCase{"ThemeEmpty",
                   [](TNV_DB_FieldValue_Tag& f) { f.SetLevel2(0, {}, {}, false, true); },
                   {"flagged.pptx", "other.pptx", "plain.pptx", "unsorted.pptx"}},
        FilterCase{"FlagAny", [](TNV_DB_FieldValue_Tag& f) { f.SetLevel2(1, {}, {}, true, true); }, {"flagged.pptx"}},
        FilterCase{"DisabledSlotIsIgnored",
                   [](TNV_DB_FieldValue_Tag& f) { f.SetLevel2(1, QStringLiteral("zz"), {}, false, false); },
                   {"themed.pptx", "flagged.pptx", "other.pptx", "plain.pptx", "unsorted.pptx"}},
        FilterCase{"StarSlot",
                   [](TNV_DB_FieldValue_Tag& f) {
                       // Slot 5 with code XJ selects the two 3-star rows, themed and flagged.
                       f.SetLevel2(5, QStringLiteral("XJ"), QString::fromUtf16(u"三级"), false, true);
                   },
                   {"themed.pptx", "flagged.pptx"}},
        FilterCase{"StarLevel",
                   [](TNV_DB_FieldValue_Tag& f) {
                       // The flag switches the star filter on; level 1 matches only other.pptx.
                       f.IsFilterLevelXing = true;
                       f.FilterLevelXing = 1;
                   },
                   {"other.pptx"}},
        FilterCase{
            "Folder",
            [](TNV_DB_FieldValue_Tag& f) { f.FilterFilePath = TNV_LibraryLayout::GetClipBinDirOfLevel1Index(1); },
            {"other.pptx"}},
        FilterCase{"TagsBAndA",
                   [](TNV_DB_FieldValue_Tag& f) {
                       // Every listed tag must be present, and case is ignored: b and A together
                       // match only themed (a;b).
                       f.IsFilterComment = true;
                       f.FilterComment = QStringList{"b", "A"};
                   },
                   {"themed.pptx"}},
        FilterCase{"TagB",
                   [](TNV_DB_FieldValue_Tag& f) {
                       // A single tag B matches both rows that carry b.
                       f.IsFilterComment = true;
                       f.FilterComment = QStringList{"B"};
                   },
                   {"themed.pptx", "flagged.pptx"}},
        FilterCase{"TagsAAndC",
                   [](TNV_DB_FieldValue_Tag& f) {
                       // No row has tag c, so the pair matches nothing.
                       f.IsFilterComment = true;
                       f.FilterComment = QStringList{"a", "c"};
                   },
                   {}},
        FilterCase{"QuoteInjectionMatchesNothing",
                   [](TNV_DB_FieldValue_Tag& f) {
                       // Quote-laden code and text are expected to match no row rather than change
                       // the statement.
                       f.SetLevel1(QStringLiteral("' OR ''='"), QStringLiteral("'; DELETE FROM PPTINFO_TABLE; --"),
                                   false, true);
                   },
                   {}}),
    [](const auto& info) { return std::string(info.param.Name); });

// The folder filter with a quote must list nothing. A following unfiltered listing still returning
// safe.pptx shows the table kept its row.
TEST_P(IndexDbBackendTest, InjectionAttemptsLeaveTheTableIntact)
{
    ASSERT_TRUE(Store(MakeRow(0, QStringLiteral("safe.pptx"))));
    TNV_DB_FieldValue_Tag filter;
    filter.FilterFilePath = QStringLiteral("x'); DELETE FROM PPTINFO_TABLE; --");
    EXPECT_TRUE(ListNames(filter).isEmpty());
    EXPECT_EQ(ListNames(TNV_DB_FieldValue_Tag()), QStringList{QStringLiteral("safe.pptx")});
}

TEST_P(IndexDbBackendTest, RowRangesAreOneBasedAndInclusive)
{
    for (int index = 0; index < 45; ++index)
        ASSERT_TRUE(Store(MakeRow(0, QStringLiteral("r%1.pptx").arg(index, 2, 10, QChar(u'0')))));
    const TNV_DB_FieldValue_Tag filter = CategoryFilter(0);
    struct Range
    {
        int From, To, Rows;
        bool Over;
    };
    for (const Range range : {Range{1, 20, 20, false}, Range{41, 60, 5, false}, Range{46, 60, 0, true},
                              Range{5, 5, 45, false}, Range{30, 10, 45, false}, Range{-1, 20, 45, false}}) {
        // Results append to the manager's list, so each range starts from a cleared list.
        Mgr->ClearDBValue();
        // isOver starts opposite to the expected value, which proves the call writes it.
        bool isOver = !range.Over;
        ASSERT_TRUE(Mgr->QueryDB_PPTInfo_Level(&filter, range.From, range.To, isOver));
        EXPECT_EQ(Mgr->Count(), range.Rows) << range.From << ".." << range.To;
        EXPECT_EQ(isOver, range.Over) << range.From << ".." << range.To;
    }
    Mgr->ClearDBValue();
    bool isOver = false;
    // The rows are equal but for name, so row 21 is r20 (r00 is row 1).
    ASSERT_TRUE(Mgr->QueryDB_PPTInfo_Level(&filter, 21, 40, isOver));
    EXPECT_EQ(BaseName(Mgr->Items(0)->FileName), QStringLiteral("r20.pptx"));
    // A null filter is expected to fail and set isOver to true.
    EXPECT_FALSE(Mgr->QueryDB_PPTInfo_Level(nullptr, 1, 20, isOver));
    EXPECT_TRUE(isOver);
}

// Pages the listing the way the grid worker does, optionally writing between pages.
QStringList PageThrough(TNV_DB_Mgr& mgr, const TNV_DB_FieldValue_Tag& filter, int pageSize,
                        const std::function<void(int)>& betweenPages = {})
{
    // Each page appends, so the listing starts from an empty list.
    mgr.ClearDBValue();
    int rowTo = 0;
    bool isOver = false;
    // The loop stops only when a page sets isOver, which happens on an empty page. With 95 rows
    // and pages of 20, the sixth page (81..100) brings 15 rows and the seventh page (101..120)
    // ends the loop.
    for (int page = 0; !isOver; ++page) {
        const int rowFrom = rowTo + 1;
        rowTo += pageSize;
        // Renews the mark before every page, as the Threads test does for the grid worker.
        mgr.NewThreadFlagGUID();
        // A failed page ends paging without isOver being set.
        if (!mgr.QueryDB_PPTInfo_Level(&filter, rowFrom, rowTo, isOver))
            break;
        // Called after each stored page with its 0-based number.
        if (betweenPages)
            betweenPages(page);
    }
    QStringList names;
    for (int index = 0; index < mgr.Count(); ++index)
        names << BaseName(mgr.Items(index)->FileName);
    return names;
}

// Stars index%6 and days 1+index%7 make many ties, so name ordering must hold across page
// boundaries. Neither page size divides 95.
TEST_P(IndexDbBackendTest, PagingGivesTheSameRowsAsOneQuery)
{
    for (int index = 0; index < 95; ++index)
        ASSERT_TRUE(Store(
            MakeRow(0, QStringLiteral("p%1.pptx").arg(index, 2, 10, QChar(u'0')), index % 6, Day(1 + index % 7))));
    const TNV_DB_FieldValue_Tag filter = CategoryFilter(0);
    const QStringList whole = ListNames(filter);
    ASSERT_EQ(whole.size(), 95);
    EXPECT_EQ(PageThrough(*Mgr, filter, 20), whole);
    EXPECT_EQ(PageThrough(*Mgr, filter, 7), whole);
}

TEST_P(IndexDbBackendTest, AWriteBetweenPagesIsSeenByTheNextPage)
{
    for (int index = 0; index < 30; ++index)
        ASSERT_TRUE(Store(MakeRow(0, QStringLiteral("w%1.pptx").arg(index, 2, 10, QChar(u'0')), 1)));
    const TNV_DB_FieldValue_Tag filter = CategoryFilter(0);
    TNV_DB_FieldValue_Tag late = MakeRow(0, QStringLiteral("late.pptx"), 0);
    const QStringList names = PageThrough(*Mgr, filter, 10, [&](int page) {
        if (page == 0) {
            // An ASSERT here only leaves the lambda; paging continues and the fatal failure is
            // still recorded.
            ASSERT_TRUE(Store(late)); // lowest star level: lists last
        }
    });
    ASSERT_EQ(names.size(), 31);
    // The late row has no stars, so it is listed after all 30 one-star rows.
    EXPECT_EQ(names.last(), QStringLiteral("late.pptx"));
}

TEST_P(IndexDbBackendTest, ADeleteMarkBetweenPagesIsSeenByTheNextPage)
{
    for (int index = 0; index < 30; ++index)
        ASSERT_TRUE(Store(MakeRow(0, QStringLiteral("d%1.pptx").arg(index, 2, 10, QChar(u'0')))));
    const TNV_DB_FieldValue_Tag filter = CategoryFilter(0);
    // MakeRow rebuilds the full stored path from the base name.
    const QString last = MakeRow(0, QStringLiteral("d29.pptx")).FileName;
    const QStringList names = PageThrough(*Mgr, filter, 10, [&](int page) {
        if (page == 0) {
            // d29 sorts last, on the third page, so marking it after page 0 must keep it out of
            // the result.
            ASSERT_TRUE(Mgr->Delete_PPTInfo(0, last));
        }
    });
    EXPECT_EQ(names.size(), 29);
    EXPECT_FALSE(names.contains(QStringLiteral("d29.pptx")));
}

TEST_P(IndexDbBackendTest, FileTestsSkipGoneTemporaryAndOutsideRows)
{
    const TNV_DB_FieldValue_Tag kept = MakeRow(0, QStringLiteral("kept.pptx"));
    const TNV_DB_FieldValue_Tag gone = MakeRow(0, QStringLiteral("gone.pptx"));
    const TNV_DB_FieldValue_Tag temporary = MakeRow(0, QStringLiteral("~$temp.pptx"));
    TNV_DB_FieldValue_Tag outside;
    // This file is written outside the library layout but still gets category 0, so only the file
    // tests can exclude it.
    outside.FileName = Temp->write(QStringLiteral("outside/x.pptx"), "PK");
    outside.SetPathOfFileName();
    outside.SetLevel1(CategoryCode(0), CategoryText(0), false, true);
    for (const TNV_DB_FieldValue_Tag* row :
         std::initializer_list<const TNV_DB_FieldValue_Tag*>{&kept, &gone, &temporary, &outside})
        ASSERT_TRUE(Store(*row));
    // The stored row stays while its file is removed.
    QFile::remove(gone.FileName);

    TNV_DB_FieldValue_Tag filter = CategoryFilter(0);
    EXPECT_EQ(ListNames(filter), QStringList{QStringLiteral("kept.pptx")});
    // With the existence test off, the gone, temporary and outside rows are all listed again, four
    // rows in all.
    filter.IsFilterFileExists = false;
    EXPECT_EQ(ListNames(filter).size(), 4);
}

TEST_P(IndexDbBackendTest, NonAsciiFolderAndCategoryValuesMatch)
{
    // The name mixes a space, a semicolon, both quote kinds and a character outside the BMP.
    TNV_DB_FieldValue_Tag row = MakeRow(3, QStringLiteral("表格 ;'\"😀.pptx"), 2);
    row.SetCommentText(QStringLiteral("中文;Ελληνικά"));
    ASSERT_TRUE(Store(row));
    TNV_DB_FieldValue_Tag filter = CategoryFilter(3);
    filter.FilterFilePath = TNV_LibraryLayout::GetClipBinDirOfLevel1Index(3);
    filter.IsFilterComment = true;
    // The lower-case Greek tag must match the stored capitalised one, so case folding covers
    // non-ASCII text.
    filter.FilterComment = QStringList{QStringLiteral("ελληνικά")};
    EXPECT_EQ(ListNames(filter), QStringList{QStringLiteral("表格 ;'\"😀.pptx")});
}

TEST_P(IndexDbBackendTest, MillisecondsAndSharedNamePrefixesOrderAsTheStatementDoes)
{
    const QDateTime base(QDate(2024, 5, 1), QTime(10, 0, 0, 0));
    ASSERT_TRUE(Store(MakeRow(0, QStringLiteral("early.pptx"), 1, base)));
    // 1 ms later must sort first, so milliseconds survive storing.
    ASSERT_TRUE(Store(MakeRow(0, QStringLiteral("late.pptx"), 1, base.addMSecs(1))));
    ASSERT_TRUE(Store(MakeRow(0, QStringLiteral("ab.pptx"), 0, base)));
    ASSERT_TRUE(Store(MakeRow(0, QStringLiteral("ab.pptx.pptx"), 0, base)));
    ASSERT_TRUE(Store(MakeRow(0, QStringLiteral("aB.pptx"), 0, base)));
    // Names order by character code: a.pptx before aB ('.' < 'B'), aB before ab ('B' < 'b'), and a
    // name before a longer name it is a prefix of.
    ASSERT_TRUE(Store(MakeRow(0, QStringLiteral("a.pptx"), 0, base)));
    TNV_DB_FieldValue_Tag old = MakeRow(0, QStringLiteral("zz-1899.pptx"), 0, QDateTime());
    old.ImportDateTime = QDateTime(); // never set: the zero date sorts last
    ASSERT_TRUE(Store(old));
    EXPECT_EQ(ListNames(CategoryFilter(0)),
              (QStringList{"late.pptx", "early.pptx", "a.pptx", "aB.pptx", "ab.pptx", "ab.pptx.pptx", "zz-1899.pptx"}));
}

// Each category has 50 rows. Rows 21..40 under the second filter start that listing afresh (g20 at
// index 20). 41..60 continues it, adding 10 rows for 50 in all. 1..20 restarts it, so g00 is at
// index 50. Skipping to 41..60 restarts it again, so g40 is at index 70, for 80 in all.
TEST_P(IndexDbBackendTest, ChangingFilterOrSkippingAPageStartsTheListingAfresh)
{
    for (int index = 0; index < 50; ++index) {
        ASSERT_TRUE(Store(MakeRow(0, QStringLiteral("f%1.pptx").arg(index, 2, 10, QChar(u'0')))));
        ASSERT_TRUE(Store(MakeRow(1, QStringLiteral("g%1.pptx").arg(index, 2, 10, QChar(u'0')))));
    }
    const TNV_DB_FieldValue_Tag first = CategoryFilter(0);
    const TNV_DB_FieldValue_Tag second = CategoryFilter(1);
    bool isOver = false;
    Mgr->ClearDBValue();
    ASSERT_TRUE(Mgr->QueryDB_PPTInfo_Level(&first, 1, 20, isOver));
    ASSERT_TRUE(Mgr->QueryDB_PPTInfo_Level(&second, 21, 40, isOver)); // same rows, other filter
    ASSERT_EQ(Mgr->Count(), 40);
    EXPECT_EQ(BaseName(Mgr->Items(20)->FileName), QStringLiteral("g20.pptx"));
    ASSERT_TRUE(Mgr->QueryDB_PPTInfo_Level(&second, 41, 60, isOver)); // continues the second listing
    EXPECT_EQ(BaseName(Mgr->Items(40)->FileName), QStringLiteral("g40.pptx"));
    ASSERT_TRUE(Mgr->QueryDB_PPTInfo_Level(&second, 1, 20, isOver)); // back to the start
    EXPECT_EQ(BaseName(Mgr->Items(50)->FileName), QStringLiteral("g00.pptx"));
    ASSERT_TRUE(Mgr->QueryDB_PPTInfo_Level(&second, 41, 60, isOver)); // a skipped page
    EXPECT_EQ(BaseName(Mgr->Items(70)->FileName), QStringLiteral("g40.pptx"));
    EXPECT_EQ(Mgr->Count(), 80);
}
