// The star dialog from a thumbnail's star strip and the level-2 filter dialog
// from a tab: choosing stars, writing them into the packages, the star and
// level-2 filters adding up, and what the view and its count then show.
#include "TagStarFixture.h"

#include "controls/NV_ImageButton.h"
#include "controls/NV_ImageGrids.h"
#include "controls/NV_ImageGrids_Item_ThumbnailXing.h"
#include "controls/NV_LabelGrid.h"
#include "index/NV_DB_FieldValue_Tag.h"
#include "index/NV_DB_Mgr.h"
#include "library/NV_PPTControlCenter.h"
#include "windows/DialogLinkLabel.h"
#include "windows/MainFormRefreshNeedInfo.h"
#include "windows/frmLevel2Filter.h"
#include "windows/frmLevelXing.h"
#include "windows/frmMainForm.h"

#include <QLabel>
#include <QTest>

namespace {

// Fixture for the star and level-2 filter dialogs, opened the way a user opens them from the main
// window.
class StarDialogTest : public TagStarFixture
{
protected:
    // Presses the star strip of a cell, which opens the star dialog, and runs `act` in it.
    bool inStarDialog(int cell, const std::function<void(TfrmLevelXing&)>& act)
    {
        // The strip rectangle is found from the cell's drawn rectangle, so the click lands on the
        // strip wherever the grid has laid out that cell.
        TNV_ImageGrids* grid = form->Controls().imggridPPTGrid;
        const QRect strip = grid->ItemThumbXing(cell)->GetXingRect(grid->CellDrawRect(cell), true);
        // whileOpen waits for the dialog that the click opens, runs `act` in it, and returns
        // whether the dialog appeared.
        return whileOpen<TfrmLevelXing>(
            frmLevelXing, [&] { click(grid, strip.center()); }, act);
    }
    bool inFilterDialog(int tab, const std::function<void(TfrmLevel2Filter&)>& act)
    {
        // Clicking the tab label of a level-2 axis opens that axis's filter dialog.
        return whileOpen<TfrmLevel2Filter>(
            frmLevel2Filter, [&] { click(form->Controls().lblLevel2[static_cast<size_t>(tab)]); }, act);
    }
    static void clickStar(TfrmLevelXing& dialog, int star)
    {
        // Stars are counted from 1 here, while the buttons are stored from index 0.
        clickIn(dialog, dialog.imgbtnLevelXing[static_cast<size_t>(star - 1)]);
    }
    // Number of cells the grid currently lists, which is what the view shows after a listing.
    int cellsShown() const { return form->Controls().imggridPPTGrid->CellCount(); }
};

} // namespace

// Built straight from the file manager, a fresh view state and clip row 0, without the main
// window.
TEST_F(StarDialogTest, StarsFollowThePointerAndASecondClickTakesOneAway)
{
    TNV_MainFormRefreshNeedInfo view;
    TfrmLevelXing dialog(nullptr, *centre->PPTFileMgr(), view, TIntegerList{0});
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("星级"));
    EXPECT_EQ(dialog.imgbtnSetXing->Text(), QStringLiteral("更改标星"));
    EXPECT_EQ(dialog.imgbtnSetXing->geometry(), QRect(329, 217, 73, 22));
    EXPECT_EQ(dialog.imgbtnFilterXing->Text(), QStringLiteral("查看标星"));
    EXPECT_EQ(dialog.imgbtnFilterXing->geometry(), QRect(250, 217, 73, 22));
    EXPECT_EQ(dialog.lblBtnAllXing->text(), QStringLiteral("查看全部星级"));
    EXPECT_EQ(dialog.lblBtnAllXing->pos(), QPoint(19, 215));
    // Five star buttons, 50 wide and 62 apart: star 1 at x 60, star 5 at x 308.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(dialog.imgbtnLevelXing[static_cast<size_t>(i)]->geometry(), QRect(60 + 62 * i, 85, 50, 50));
    EXPECT_EQ(dialog.GetXingLevel(), 0);

    // Hovering over the fourth button previews 4 stars; leaving the buttons brings the shown level
    // back to the chosen 0.
    QTest::mouseMove(dialog.windowHandle(), dialog.imgbtnLevelXing[3]->geometry().center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.GetXingLevel() == 4; }));
    QTest::mouseMove(dialog.windowHandle(), QPoint(30, 30));
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.GetXingLevel() == 0; }));

    struct Click
    {
        int star;
        int shown;
    };
    // Clicking the star equal to the current value takes one away: 3 gives 3, 3 again gives 2, 1
    // gives 1, 1 again gives 0, then 5 and 2 simply set.
    for (const Click c : {Click{3, 3}, Click{3, 2}, Click{1, 1}, Click{1, 0}, Click{5, 5}, Click{2, 2}}) {
        clickStar(dialog, c.star);
        EXPECT_EQ(dialog.XingLevelValue(), c.shown) << "star " << c.star;
    }
    // Cancelled, so nothing is written.
    dialog.done(TfrmDialogBase::C_ModalCancel);
}

// Cell 2 is inside the selection {1, 2, 3}, so its strip rates all three selected clips; cell 4
// stays unrated.
TEST_F(StarDialogTest, ChangingStarsWritesEverySelectedPackage)
{
    openView(0);
    selectCells({1, 2, 3});
    const QStringList files = filesOf({1, 2, 3});
    const QString other = filesOf({4}).constFirst();
    ASSERT_TRUE(inStarDialog(2, [&](TfrmLevelXing& dialog) {
        clickStar(dialog, 3);
        clickStar(dialog, 3);
        // Two clicks on star 3 leave 2, as in the previous test.
        EXPECT_EQ(dialog.GetXingLevel(), 2);
        clickIn(dialog, dialog.imgbtnSetXing);
        // All written: the dialog closes by itself.
    }));
    for (const QString& file : files) {
        // The rating is written into each package's keywords as well as into the stored row.
        EXPECT_TRUE(keywordsOf(file).contains(QString::fromUtf8("XJ-二级"))) << keywordsOf(file).toStdString();
        EXPECT_EQ(storedRow(file)->XingLevel, 2);
    }
    EXPECT_EQ(storedRow(other)->XingLevel, 0);
    waitListed();
    // rowsOf finds the file's row in the new listing, and -1 if it is gone, so the check also
    // shows the view was listed again.
    EXPECT_EQ(form->Controls().imggridPPTGrid->ItemThumbXing(rowsOf({files[1]}).value(0, -1))->XingLevel(), 2)
        << "the view was listed again";

    // The strip of a clip outside the selection rates that clip alone.
    selectCells(rowsOf({files[0], files[1]}));
    // Clip `other` is outside the selection, so its strip rates it alone and files[0] keeps 2
    // stars.
    ASSERT_TRUE(inStarDialog(rowsOf({other}).value(0, -1), [&](TfrmLevelXing& dialog) {
        clickStar(dialog, 5);
        clickIn(dialog, dialog.imgbtnSetXing);
    }));
    EXPECT_EQ(storedRow(other)->XingLevel, 5);
    EXPECT_EQ(storedRow(files[0])->XingLevel, 2);
}

// The star filter and a level-2 filter apply together; clearing one keeps the other, and a level-1
// button ends both.
TEST_F(StarDialogTest, StarAndLevel2FiltersAddUpUntilALevel1Button)
{
    openView(1);
    ASSERT_EQ(cellsShown(), kLogicClips);
    const QStringList logic = filesOf({0, 1, 2});
    selectCells({0, 1});
    // Rates clips 0 and 1 with 4 stars, so that the star filter below leaves exactly those two.
    ASSERT_TRUE(inStarDialog(0, [&](TfrmLevelXing& dialog) {
        clickStar(dialog, 4);
        clickIn(dialog, dialog.imgbtnSetXing);
    }));
    waitListed();

    // "查看标星" with 4: the two rated clips.
    ASSERT_TRUE(inStarDialog(0, [&](TfrmLevelXing& dialog) {
        clickStar(dialog, 4);
        clickIn(dialog, dialog.imgbtnFilterXing);
    }));
    const TNV_MainFormRefreshNeedInfo& view = form->RefreshInfo();
    EXPECT_TRUE(view.IsFilterMode());
    EXPECT_EQ(view.LevelXing(), 4);
    waitListed();
    EXPECT_EQ(cellsShown(), 2);
    // The count label shows the number of listed clips padded to five digits.
    EXPECT_EQ(countText(), QStringLiteral("00002"));

    // The second tab's filter dialog: its axis's options; "待分类" adds to the star filter.
    ASSERT_TRUE(inFilterDialog(1, [&](TfrmLevel2Filter& dialog) {
        EXPECT_EQ(dialog.windowTitle(), form->Controls().lblLevel2[1]->Text());
        EXPECT_FALSE(dialog.windowTitle().isEmpty());
        EXPECT_GT(dialog.lblgdLabelGrid->CellCount(), 0);
        EXPECT_EQ(dialog.lblgdLabelGrid->SelectIndex(), -1) << "no option chosen beforehand";
        EXPECT_EQ(dialog.lblBtnAllClass->text(), QStringLiteral("全部分类"));
        EXPECT_EQ(dialog.lblbtnNoClass->text(), QStringLiteral("待分类"));
        EXPECT_EQ(dialog.imgbtnOK->Text(), QStringLiteral("确定"));
        EXPECT_EQ(dialog.imgbtnOK->geometry(), QRect(360, 217, 43, 22));
        // "待分类" stores C_FilterNoValue for axis 1; no clip has a value on that axis, so the two
        // 4-star clips stay.
        clickIn(dialog, dialog.lblbtnNoClass);
    }));
    EXPECT_EQ(view.FilterLevel2Index(1), C_FilterNoValue);
    EXPECT_EQ(view.LevelXing(), 4);
    waitListed();
    EXPECT_EQ(cellsShown(), 2) << "no clip has a value on the second axis";

    // An option no clip holds: an empty view, and the count says so.
    ASSERT_TRUE(inFilterDialog(1, [&](TfrmLevel2Filter& dialog) {
        // Picking option 0 and confirming stores index 0; no clip holds it, so the view and its
        // count drop to zero.
        clickIn(dialog, dialog.lblgdLabelGrid, dialog.lblgdLabelGrid->Item(0)->TextRect().center());
        clickIn(dialog, dialog.imgbtnOK);
    }));
    EXPECT_EQ(view.FilterLevel2Index(1), 0);
    waitListed();
    EXPECT_EQ(cellsShown(), 0);
    EXPECT_EQ(countText(), QStringLiteral("00000"));

    // The close button changes nothing and lists nothing again.
    const quint64 generation = form->ViewGeneration();
    ASSERT_TRUE(inFilterDialog(1, [&](TfrmLevel2Filter& dialog) { clickIn(dialog, dialog.btnWindowClose); }));
    EXPECT_EQ(view.FilterLevel2Index(1), 0);
    EXPECT_EQ(form->ViewGeneration(), generation);

    // "全部分类" clears axis 1 to -1, but the star filter keeps filter mode on and the two rated
    // clips.
    ASSERT_TRUE(inFilterDialog(1, [&](TfrmLevel2Filter& dialog) { clickIn(dialog, dialog.lblBtnAllClass); }));
    EXPECT_EQ(view.FilterLevel2Index(1), -1);
    EXPECT_TRUE(view.IsFilterMode()) << "the star filter is still there";
    waitListed();
    EXPECT_EQ(cellsShown(), 2);

    // "查看全部星级" drops the last filter, and with it filter mode.
    ASSERT_TRUE(inStarDialog(0, [&](TfrmLevelXing& dialog) { clickIn(dialog, dialog.lblBtnAllXing); }));
    EXPECT_FALSE(view.IsFilterMode());
    EXPECT_EQ(view.LevelXing(), -1);
    waitListed();
    EXPECT_EQ(cellsShown(), kLogicClips);
    EXPECT_EQ(countText(), QString::asprintf("%05d", kLogicClips));

    // 0 stars filters to the clips without stars; a level-1 button ends filtering.
    ASSERT_TRUE(inStarDialog(0, [&](TfrmLevelXing& dialog) { clickIn(dialog, dialog.imgbtnFilterXing); }));
    EXPECT_EQ(view.LevelXing(), 0);
    waitListed();
    EXPECT_EQ(cellsShown(), 1);
    EXPECT_EQ(form->Controls().imggridPPTGrid->ItemThumbXing(0)->XingLevel(), 0);
    // Pressing a level-1 button leaves filter mode and clears the star filter.
    click(form->Controls().btnLevel1[1]);
    EXPECT_FALSE(view.IsFilterMode());
    EXPECT_EQ(view.LevelXing(), -1);
}
