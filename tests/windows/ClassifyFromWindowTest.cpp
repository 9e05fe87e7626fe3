// Classifying from the main window: the flags button opens the dialog of the
// view (level-1 in the bin, level-2 in a category) through the built seam,
// and the view is listed again from the index when it closes.
#include "ClassifyFixture.h"

#include "common/NV_LibraryLayout.h"
#include "controls/NV_ImageButton.h"
#include "controls/NV_ImageGrids.h"
#include "controls/NV_ImageGrids_Item_ThumbnailXing.h"
#include "controls/NV_LabelGrid.h"
#include "index/NV_DB_FieldValue_Tag.h"
#include "index/NV_DB_Mgr.h"
#include "library/NV_PPTControlCenter.h"
#include "windows/BuiltMainFormDialogs.h"
#include "windows/frmMainForm.h"
#include "windows/frmWriteFlags.h"
#include "windows/frmWriteLevel1Flags.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

constexpr int kLogic = 1;

class ClassifyFromWindow : public ClassifyFixture
{
protected:
    void TearDown() override
    {
        frmMainForm = nullptr;
        form.reset();
        ClassifyFixture::TearDown();
    }
    TfrmMainForm& makeForm()
    {
        form = std::make_unique<TfrmMainForm>(*centre, data.get(), dialogs);
        frmMainForm = form.get();
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        // The first view's listing is done before the test picks another.
        EXPECT_TRUE(waitFor([this] { return form->IsListingFinished(); }));
        return *form;
    }
    void clickInWindow(QWidget* widget, QPoint at = QPoint(-1, -1), Qt::KeyboardModifiers keys = {})
    {
        const QPoint local = at.x() < 0 ? widget->rect().center() : at;
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, keys, widget->mapTo(form.get(), local));
    }
    void showView(TNV_ImageButton* button, int cells)
    {
        clickInWindow(button);
        ASSERT_TRUE(waitFor([&] { return form->IsListingFinished(); }));
        ASSERT_EQ(form->Controls().imggridPPTGrid->CellCount(), cells);
    }
    // Selects grid cells as the pointer does: a click on the first picture, then Ctrl+clicks.
    void selectCells(std::initializer_list<int> cells)
    {
        TNV_ImageGrids* grid = form->Controls().imggridPPTGrid;
        Qt::KeyboardModifiers keys;
        for (const int cell : cells) {
            // The picture's place is known once it is decoded (off the UI thread).
            ASSERT_TRUE(waitFor([&] { return !grid->ItemThumbXing(cell)->ThumbnailImage().isNull(); }));
            const QRect thumb = grid->ItemThumbXing(cell)->GetThumbRect(grid->CellDrawRect(cell), true);
            clickInWindow(grid, thumb.center(), keys);
            keys = Qt::ControlModifier;
        }
        EXPECT_EQ(grid->SelectItemList(), TIntegerList(cells));
    }
    QString fileOfCell(int cell) const { return centre->DBMgr()->Items(cell)->FileName; }
    // Presses the flags button; `drive` runs inside the modal loop once `opened`
    // holds. Any other dialog (a hint) is closed after a while, so a failure ends.
    void pressFlags(const std::function<bool()>& opened, const std::function<void()>& drive)
    {
        bool driven = false;
        QElapsedTimer waited;
        waited.start();
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (driven)
                return;
            if (opened()) {
                driven = true;
                poll.stop();
                drive();
                // A drive that failed half way must not leave the dialog open.
                if (auto* left = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                    left->done(TfrmDialogBase::C_ModalCancel);
            } else if (waited.elapsed() > 30000) {
                if (auto* other = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                    other->done(TfrmDialogBase::C_ModalCancel);
            }
        });
        poll.start();
        clickInWindow(form->Controls().btnDoFlags);
        EXPECT_TRUE(driven);
    }

    BuiltMainFormDialogs dialogs;
    std::unique_ptr<TfrmMainForm> form;
};

} // namespace

TEST_F(ClassifyFromWindow, AClipGivenACategoryLeavesTheBinsView)
{
    importClips("loose", 3, C_Level1Index_Other, QString());
    importClips("logic", 2, kLogic, ShippedCategory::Logic);
    TfrmMainForm& window = makeForm();
    const TMainFormControls& c = window.Controls();
    ASSERT_TRUE(c.btnDoFlags->isEnabled());
    showView(c.btnNoLevel, 3);
    selectCells({0, 2});
    const QStringList chosen = {fileOfCell(0), fileOfCell(2)};
    const QString staying = fileOfCell(1);

    QString line1;
    pressFlags([] { return !frmWriteLevel1Flags.isNull() && frmWriteLevel1Flags->isVisible(); },
               [&] {
                   TfrmWriteLevel1Flags& dialog = *frmWriteLevel1Flags;
                   click(dialog, dialog.imgbtnLevel1[kLogic]);
                   click(dialog, dialog.imgbtnGo);
                   ASSERT_TRUE(waitFor([&] { return !dialog.IsWorking(); }));
                   line1 = dialog.Line1() + "/" + dialog.Line2();
                   click(dialog, dialog.imgbtnGo);
               });
    EXPECT_EQ(line1, QStringLiteral("已经完成素材分类标记/共计 2 个"));
    EXPECT_TRUE(frmWriteLevel1Flags.isNull());

    // The bin is listed again from the index: the classified clips are gone from it.
    ASSERT_TRUE(waitFor([&] { return window.IsListingFinished(); }));
    ASSERT_EQ(c.imggridPPTGrid->CellCount(), 1);
    EXPECT_EQ(fileOfCell(0), staying);
    EXPECT_EQ(c.lblPPTFileCount->Text(), QStringLiteral("00001"));
    showView(c.btnLevel1[kLogic], 4);
    for (const QString& file : chosen)
        EXPECT_NE(rowOf(level1Dir(kLogic) + "/" + QFileInfo(file).fileName()), nullptr) << file.toStdString();
}

TEST_F(ClassifyFromWindow, FlagsInACategoryWalkThatCategorysAxes)
{
    const QStringList clips = importClips("logic", 2, kLogic, ShippedCategory::Logic);
    TfrmMainForm& window = makeForm();
    const TMainFormControls& c = window.Controls();
    showView(c.btnLevel1[kLogic], 2);
    selectCells({1});
    const QString chosen = fileOfCell(1);

    QString firstOption;
    pressFlags([] { return !frmWriteFlags.isNull() && frmWriteFlags->isVisible(); },
               [&] {
                   TfrmWriteFlags& dialog = *frmWriteFlags;
                   const TNV_LabelGrid* grid = dialog.lblgdLabelGrid;
                   firstOption = grid->Item(0)->Text();
                   const int offsetY = grid->Item(0)->CellRect().top();
                   click(dialog, grid, grid->Item(0)->TextRect().center() - QPoint(0, offsetY));
                   click(dialog, dialog.imgbtnGo);
                   for (int page = 1; page < 5; ++page)
                       click(dialog, dialog.lblBtnCMD);
                   ASSERT_TRUE(waitFor([&] { return !dialog.IsWorking(); }));
                   click(dialog, dialog.imgbtnGo);
               });
    EXPECT_EQ(firstOption, QStringLiteral("并列")); // the logic category's themes, not the first category's
    ASSERT_TRUE(waitFor([&] { return window.IsListingFinished(); }));
    ASSERT_EQ(c.imggridPPTGrid->CellCount(), 2);
    const TNV_DB_FieldValue_Tag* row = rowOf(chosen);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Level2[0].Code, QStringLiteral("ZT01"));
    EXPECT_EQ(coreTexts(chosen)[0], QString::fromUtf8("ZT01-并列"));
    const QString other = clips[0] == chosen ? clips[1] : clips[0];
    EXPECT_TRUE(coreTexts(other)[0].isEmpty());
}
