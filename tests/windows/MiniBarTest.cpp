// The mini bar: it replaces the minimised window, brings it back on a
// category, tells a drag from a click, snaps into its corner, and leaves the
// view alone while a dialog works on it.
#include "WindowFixture.h"

#include "controls/NV_ImageButton.h"
#include "controls/NV_ImageGrids.h"
#include "windows/frmMainForm.h"
#include "windows/frmMainFormMinimize.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>

namespace {
// A dialog that minimises the window and chooses a category on the bar while it is open.
class MinimisingDialogs : public NoMainFormDialogs
{
public:
    bool IsAvailable(TMainFormDialog Dialog) const override { return Dialog == mfdImport; }
    int OpenImport(QWidget*) override
    {
        frmMainForm->showMinimized();
        QTest::qWait(50);
        barShown = TfrmMainFormMinimize::Instance() != nullptr;
        frmMainForm->NM_FormShow_ChangeLevel(1);
        levelDuringDialog = frmMainForm->RefreshInfo().Level1SelectIndex();
        return C_ModalResult_OK;
    }
    bool barShown = false;
    int levelDuringDialog = -1;
};

// Presses on a widget of the bar, moves the pointer by the offsets, releases.
// The events carry their screen positions, as the moving bar cannot be
// addressed by window coordinates while it moves.
void pressMoveRelease(QWidget* widget, const std::vector<QPoint>& offsets)
{
    const QPoint local = widget->rect().center();
    QPoint global = widget->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(widget, &press);
    for (const QPoint& offset : offsets) {
        global += offset;
        QMouseEvent move(QEvent::MouseMove, widget->mapFromGlobal(global), global, Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(widget, &move);
    }
    QMouseEvent release(QEvent::MouseButtonRelease, widget->mapFromGlobal(global), global, Qt::LeftButton, {}, {});
    QApplication::sendEvent(widget, &release);
}
} // namespace

class MiniBarTest : public WindowFixture
{
};

TEST_F(MiniBarTest, MinimisingShowsTheBarAndAButtonBringsTheWindowBackOnThatCategory)
{
    TfrmMainForm& window = makeForm();
    ASSERT_TRUE(waitFor([&] { return window.IsListingFinished(); }));
    window.showMinimized();
    ASSERT_TRUE(waitFor([] { return TfrmMainFormMinimize::Instance() != nullptr; }, 3000));
    TfrmMainFormMinimize* bar = TfrmMainFormMinimize::Instance();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(bar));
    EXPECT_EQ(bar->size(), QSize(182, 38));
    EXPECT_EQ(bar->pos(), bar->CornerPosition());
    EXPECT_TRUE(bar->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(bar->windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(bar->Button(0)->toolTip(), QString::fromUtf8("主题模板"));
    // Minimising twice keeps one bar.
    window.showNormal();
    window.showMinimized();
    ASSERT_TRUE(waitFor([] { return TfrmMainFormMinimize::Instance() != nullptr; }, 3000));

    click(TfrmMainFormMinimize::Instance()->Button(1));
    ASSERT_TRUE(waitFor([&] { return !window.isMinimized() && window.IsListingFinished(); }, 5000));
    EXPECT_TRUE(waitFor([] { return TfrmMainFormMinimize::Instance() == nullptr; }, 3000));
    EXPECT_EQ(window.RefreshInfo().Level1SelectIndex(), 1);
    EXPECT_EQ(window.Controls().imggridPPTGrid->CellCount(), kLogicClips);
}

TEST_F(MiniBarTest, ADragByAButtonMovesTheBarAndSnapsNearItsCorner)
{
    TfrmMainForm& window = makeForm();
    window.showMinimized();
    ASSERT_TRUE(waitFor([] { return TfrmMainFormMinimize::Instance() != nullptr; }, 3000));
    TfrmMainFormMinimize* bar = TfrmMainFormMinimize::Instance();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(bar));
    const QPoint corner = bar->CornerPosition();

    // Up and right by 40: a drag, not a click; the window stays minimised.
    pressMoveRelease(bar->Button(2), {QPoint(20, -20), QPoint(20, -20)});
    EXPECT_EQ(bar->pos(), corner + QPoint(40, -40));
    QTest::qWait(50);
    EXPECT_TRUE(window.isMinimized());
    EXPECT_EQ(TfrmMainFormMinimize::Instance(), bar);

    // Back to 7 px away: it stays there; to 6 px away: it snaps.
    pressMoveRelease(bar, {QPoint(-20, 20), QPoint(-13, 13)});
    EXPECT_EQ(bar->pos(), corner + QPoint(7, -7));
    pressMoveRelease(bar, {QPoint(-3, 3), QPoint(-1, 0)});
    EXPECT_EQ(bar->pos(), corner);
}

TEST_F(MiniBarTest, ChoosingACategoryWhileADialogIsOpenOnlyRestoresTheWindow)
{
    MinimisingDialogs dialogs;
    TfrmMainForm& window = makeForm(&dialogs);
    ASSERT_TRUE(waitFor([&] { return window.IsListingFinished(); }));
    click(window.Controls().btnImportPPT);
    EXPECT_TRUE(dialogs.barShown);
    EXPECT_EQ(dialogs.levelDuringDialog, 0);
    EXPECT_FALSE(window.isMinimized());
}
