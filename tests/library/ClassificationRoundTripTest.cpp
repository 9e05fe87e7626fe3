// Writing a classification and reading it back by a rescan, through the
// library's own write path and the shipped category tree: what the user
// cleared stays cleared. A configured value the decoding did not consume (a
// second star, a second flag of one group, a second theme or category, the
// entries of a package whose category was not recognised) must not be kept
// in the package, or it comes back as soon as its slot is emptied.
#include "LibraryFixture.h"

#include "index/NV_DB_Mgr.h"

#include <functional>
#include <vector>

namespace {

using RowEdit = std::function<void(TNV_DB_FieldValue_Tag&)>;

RowEdit Stars(int level)
{
    return [level](TNV_DB_FieldValue_Tag& row) { row.SetXingLevel(level); };
}

RowEdit ClearSlot(int slot)
{
    return [slot](TNV_DB_FieldValue_Tag& row) { row.SetLevel2(slot, {}, {}, false, false); };
}

struct RoundTrip
{
    const char* name;
    QString category, keywords, subject;
    std::vector<RowEdit> writes; // each one written into the package and the index
    QString categoryAfter, keywordsAfter, subjectAfter;
    std::array<QString, 6> slotsAfter; // codes of the six level-2 slots after a rescan
    int starsAfter;
};

void PrintTo(const RoundTrip& trip, std::ostream* out)
{
    *out << trip.name;
}

class ClassificationRoundTrip : public LibraryFixture, public testing::WithParamInterface<RoundTrip>
{
protected:
    // Writes the one row of the current list into its package and the index.
    void writeRow(const RowEdit& edit)
    {
        ASSERT_EQ(mgr->DBMgr()->Count(), 1);
        edit(*mgr->DBMgr()->Items(0));
        TIntegerList one;
        one.Add(0);
        int written = -1;
        ASSERT_TRUE(mgr->WritePPTAndDB(&one, false, written));
        EXPECT_EQ(written, 1);
    }
    std::array<QString, 6> slotCodes(const TNV_DB_FieldValue_Tag& row) const
    {
        std::array<QString, 6> codes;
        for (size_t slot = 0; slot < codes.size(); ++slot)
            codes[slot] = row.Level2[slot].Code;
        return codes;
    }
};

TEST_P(ClassificationRoundTrip, WhatWasClearedStaysClearedAfterARescan)
{
    const RoundTrip& trip = GetParam();
    makePackage("drop/p.pptx", trip.category, trip.keywords, trip.subject);
    ASSERT_TRUE(import({tmp.file("drop")}));
    ASSERT_EQ(listFolder(1), 1);
    const QString file = level1Dir(1) + "/p.pptx";
    for (const RowEdit& edit : trip.writes)
        writeRow(edit);

    const std::array<QString, 5> texts = textsOf(file);
    EXPECT_EQ(texts[2], trip.categoryAfter);
    EXPECT_EQ(texts[1], trip.keywordsAfter);
    EXPECT_EQ(texts[0], trip.subjectAfter);
    ASSERT_TRUE(mgr->UpdateClipBinAndDB(1));
    ASSERT_EQ(listFolder(1), 1);
    const TNV_DB_FieldValue_Tag* row = rowOf(file);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(slotCodes(*row), trip.slotsAfter);
    EXPECT_EQ(row->XingLevel, trip.starsAfter);
}

const QString Free = QStringLiteral("free entry");

INSTANTIATE_TEST_SUITE_P(Shipped, ClassificationRoundTrip,
                         testing::Values(RoundTrip{"SecondStarEntry",
                                                   Cat::Logic,
                                                   QString::fromUtf8("XJ-三级;XJ-五级;") + Free,
                                                   {},
                                                   {Stars(3), Stars(0)},
                                                   Cat::Logic,
                                                   Free,
                                                   {},
                                                   {},
                                                   0},
                                         RoundTrip{"SecondStarEntryThenAnotherLevel",
                                                   Cat::Logic,
                                                   QString::fromUtf8("XJ-三级;XJ-五级;") + Free,
                                                   {},
                                                   {Stars(2)},
                                                   Cat::Logic,
                                                   QString::fromUtf8("XJ-二级;") + Free,
                                                   {},
                                                   {"", "", "", "", "", "XJ"},
                                                   2},
                                         RoundTrip{"SecondFlagOfOneGroup",
                                                   Cat::Logic,
                                                   QString::fromUtf8("BL01-16:9宽屏;BL02-4:3标准;SC06-蓝色系;") + Free,
                                                   {},
                                                   {ClearSlot(1)},
                                                   Cat::Logic,
                                                   QString::fromUtf8("SC06-蓝色系;") + Free,
                                                   {},
                                                   {"", "", "SC06", "", "", ""},
                                                   0},
                                         RoundTrip{"SecondTheme",
                                                   Cat::Logic,
                                                   Free,
                                                   QString::fromUtf8("ZT01-并列;ZT02-递进;mine"),
                                                   {ClearSlot(0)},
                                                   Cat::Logic,
                                                   Free,
                                                   QStringLiteral("mine"),
                                                   {},
                                                   0},
                                         RoundTrip{"SecondCategory",
                                                   Cat::Logic + QStringLiteral(";") + Cat::Charts +
                                                       QStringLiteral(";Z9-Other"),
                                                   {},
                                                   {},
                                                   {Stars(4)},
                                                   Cat::Logic + QStringLiteral(";Z9-Other"),
                                                   QString::fromUtf8("XJ-四级"),
                                                   {},
                                                   {"", "", "", "", "", "XJ"},
                                                   4},
                                         RoundTrip{"EntriesOfNoConfiguredValueStay",
                                                   Cat::Logic,
                                                   QString::fromUtf8("BL-16:9宽屏;XJ-六级;a-b-c;") + Free,
                                                   QStringLiteral("ZT01-other"),
                                                   {Stars(1), Stars(0)},
                                                   Cat::Logic,
                                                   QString::fromUtf8("BL-16:9宽屏;XJ-六级;a-b-c;") + Free,
                                                   QStringLiteral("ZT01-other"),
                                                   {},
                                                   0}),
                         [](const testing::TestParamInfo<RoundTrip>& info) { return std::string(info.param.name); });

// A package filed as awaiting sorting: the flags of its text were never
// decoded, so its row shows none. Once it is classified, the row's empty
// slots are what it holds; its old star and flag pairs must not come up.
TEST_F(LibraryFixture, AnUnsortedPackageClassifiedLaterShowsOnlyWhatItsRowHeld)
{
    makePackage("drop/b.pptx", "Z9-Other", QString::fromUtf8("XJ-三级;BL01-16:9宽屏;") + Free);
    ASSERT_TRUE(import({tmp.file("drop")}));
    ASSERT_EQ(listFolder(5), 1);
    const QString unsorted = level1Dir(5) + "/b.pptx";
    TIntegerList one;
    one.Add(0);
    int written = -1;
    for (const int stars : {5, 0}) {
        mgr->DBMgr()->Items(0)->SetXingLevel(stars);
        ASSERT_TRUE(mgr->WritePPTAndDB(&one, false, written));
        EXPECT_EQ(written, 1);
    }
    // Without a category only the star pairs are known to belong to the row.
    EXPECT_EQ(textsOf(unsorted)[1], QString::fromUtf8("BL01-16:9宽屏;") + Free);

    mgr->DBMgr()->Items(0)->SetLevel1("LJTS", QString::fromUtf8("逻辑图示"), false, false);
    ASSERT_TRUE(mgr->WritePPTLevel1AndDB(&one, 1, written));
    EXPECT_EQ(written, 1);
    const QString sorted = level1Dir(1) + "/b.pptx";
    EXPECT_EQ(textsOf(sorted)[2], Cat::Logic + QStringLiteral(";Z9-Other"));
    EXPECT_EQ(textsOf(sorted)[1], Free);

    ASSERT_TRUE(mgr->UpdateClipBinAndDB(1));
    ASSERT_EQ(listFolder(1), 1);
    const TNV_DB_FieldValue_Tag* row = rowOf(sorted);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->XingLevel, 0);
    EXPECT_EQ(row->Level2[1].Code, QString());
}

} // namespace
