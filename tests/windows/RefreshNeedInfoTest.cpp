// The view state's rules and the listing filter a view turns into, over the
// shipped category tree and over a tree with only three categories.
#include "common/NV_LibraryLayout.h"
#include "index/NV_DB_FieldValue_Tag.h"
#include "library/NV_CategoryInfo_XML.h"
#include "library/NV_Level_Property.h"
#include "support/TestEnvironment.h"
#include "windows/MainFormRefreshNeedInfo.h"

#include <gtest/gtest.h>

namespace {
TNV_CategoryInfo_XML shippedTree()
{
    TNV_CategoryInfo_XML tree;
    EXPECT_TRUE(tree.LoadFromXML(SourceDir() + "/resources/config/config.xml"));
    return tree;
}
} // namespace

TEST(RefreshNeedInfoTest, FilterModeAndFiltersFollowTheirRules)
{
    TNV_MainFormRefreshNeedInfo info;
    EXPECT_EQ(info.Level1SelectIndex(), 0);
    EXPECT_FALSE(info.IsFilterMode());
    EXPECT_TRUE(info.IsEmptyFilter());
    info.SetLevel1SelectIndex(-1);
    EXPECT_EQ(info.Level1SelectIndex(), 0);

    // A filter dialog: mode on, then one filter.
    info.SetIsFilterMode(true);
    info.SetFilterLevel2Index(2, 1);
    info.SetLevelXing(3);
    EXPECT_TRUE(info.IsFilterMode());
    // Emptying the last filter switches the mode off by itself.
    info.SetFilterLevel2Index(2, -1);
    EXPECT_TRUE(info.IsFilterMode());
    info.SetLevelXing(-1);
    EXPECT_FALSE(info.IsFilterMode());
    // Switching the mode always starts from empty filters.
    info.SetIsFilterMode(true);
    info.SetFilterLevel2Index(0, 4);
    info.SetIsFilterMode(false);
    EXPECT_TRUE(info.IsEmptyFilter());
    // Indexes outside 0..5 are ignored.
    info.SetFilterLevel2Index(6, 1);
    EXPECT_EQ(info.FilterLevel2Index(6), -1);
}

TEST(RefreshNeedInfoTest, ACategoryViewFiltersByCategoryFolderAndTheChosenOptions)
{
    const TNV_CategoryInfo_XML tree = shippedTree();
    TNV_MainFormRefreshNeedInfo info;
    info.SetLevel1SelectIndex(1);
    info.SetIsFilterMode(true);
    info.SetFilterLevel2Index(0, 0);
    info.SetFilterLevel2Index(1, C_FilterNoValue);
    info.SetFilterLevel2Index(2, 999); // no such option: like "no value"
    info.SetLevelXing(4);
    info.SetCOMMENT({"a", "b"});
    TNV_DB_FieldValue_Tag filter;
    ASSERT_TRUE(info.BuildFilter(tree, filter));
    const TNV_Level_Property* node = tree.GetLevel1Node(1);
    EXPECT_EQ(filter.Level1.Code, node->Code());
    EXPECT_TRUE(filter.Level1.IsEnabled);
    EXPECT_EQ(filter.FilterFilePath, TNV_LibraryLayout::GetClipBinDirOfLevel1Index(1));
    EXPECT_TRUE(filter.IsFilterFileExists);
    const TNV_Level_Property* option = tree.GetLevel2Value(1, 0, 0);
    ASSERT_NE(option, nullptr);
    EXPECT_EQ(filter.Level2[0].Code, option->Code());
    for (int axis : {1, 2}) {
        EXPECT_TRUE(filter.Level2[axis].IsEnabled) << axis;
        EXPECT_TRUE(filter.Level2[axis].Code.isEmpty()) << axis;
    }
    EXPECT_FALSE(filter.Level2[3].IsEnabled);
    EXPECT_TRUE(filter.IsFilterLevelXing);
    EXPECT_EQ(filter.FilterLevelXing, 4);
    EXPECT_TRUE(filter.IsFilterComment);
    EXPECT_EQ(filter.FilterComment, QStringList({"a", "b"}));

    // Outside filter mode the stored filters are ignored.
    info.SetIsFilterMode(false);
    ASSERT_TRUE(info.BuildFilter(tree, filter));
    EXPECT_FALSE(filter.Level2[0].IsEnabled);
    EXPECT_FALSE(filter.IsFilterLevelXing);
}

TEST(RefreshNeedInfoTest, TheBinIgnoresFiltersAndFollowsTheCategoryCount)
{
    const TNV_CategoryInfo_XML tree = shippedTree();
    TNV_MainFormRefreshNeedInfo info;
    info.SetLevel1SelectIndex(C_Level1Index_Other);
    info.SetIsFilterMode(true);
    info.SetLevelXing(2);
    EXPECT_TRUE(info.IsBin(tree));
    TNV_DB_FieldValue_Tag filter;
    ASSERT_TRUE(info.BuildFilter(tree, filter));
    EXPECT_TRUE(filter.Level1.IsEnabled);
    EXPECT_TRUE(filter.Level1.Code.isEmpty());
    EXPECT_TRUE(filter.FilterFilePath.isEmpty());
    EXPECT_FALSE(filter.IsFilterLevelXing);

    // With three categories, view 3 is already the bin; with none, every view is.
    TNV_CategoryInfo_XML small;
    for (int index = 0; index < 3; ++index)
        small.AddLevel1();
    ASSERT_EQ(small.Count(), 3);
    info.SetLevel1SelectIndex(3);
    EXPECT_TRUE(info.IsBin(small));
    info.SetLevel1SelectIndex(2);
    EXPECT_FALSE(info.IsBin(small));
    EXPECT_TRUE(info.IsBin(TNV_CategoryInfo_XML()));
}
