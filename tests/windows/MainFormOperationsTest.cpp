// The rescan, export and clear dialogs opened from the main window's toolbar:
// the grid worker is stopped before each one, the bin's rescan reads the
// awaiting-sorting folder, and a clear removes the selected clip from the view.
#include "windows/OperationDialogFixture.h"

#include "controls/NV_ImageButton.h"
#include "controls/NV_ImageGrids.h"
#include "index/NV_DB_FieldValue_Tag.h"
#include "index/NV_DB_Mgr.h"
#include "library/NV_PPTControlCenter.h"
#include "windows/BuiltMainFormDialogs.h"
#include "windows/frmClearClip.h"
#include "windows/frmExportPPT.h"
#include "windows/frmMainForm.h"
#include "windows/frmUpdatePPTClipBin.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <QTimer>

namespace {

class MainFormOperationsTest : public OperationDialogFixture
{
protected:
    // Three theme packages and one package with no category are imported. Clearing the manager's
    // rows before the window is built starts the window from an empty row set.
    void SetUp() override
    {
        OperationDialogFixture::SetUp();
        for (int i = 0; i < 3; ++i)
            makePackage(QString("drop/t%1.pptx").arg(i), Cat::Theme);
        makePackage("drop/loose.pptx", QString());
        ASSERT_TRUE(import({tmp.file("drop")}));
        centre->DBMgr()->ClearDBValue();
        // The real dialogs make the toolbar buttons open real windows. The global frmMainForm lets
        // those dialogs reach the window and is cleared in TearDown before the window is
        // destroyed.
        form = std::make_unique<TfrmMainForm>(*centre, data.get(), dialogs);
        frmMainForm = form.get();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        // Each test starts after the first listing has finished.
        ASSERT_TRUE(waitFor([this] { return form->IsListingFinished(); }));
    }
    void TearDown() override
    {
        // The global is cleared first, so nothing can reach a window that is being destroyed.
        frmMainForm = nullptr;
        form.reset();
        OperationDialogFixture::TearDown();
    }
    // Clicks a toolbar button; `inDialog` runs once the dialog is up, inside its modal loop.
    void clickAndHandle(TNV_ImageButton* button, std::function<void()> inDialog)
    {
        // A zero-delay timer runs only when an event loop turns. Here that is the dialog's modal
        // loop, which the click starts, so inDialog sees the dialog open. If no modal loop ran,
        // handled stays false and the expectation fails.
        bool handled = false;
        QTimer::singleShot(0, form.get(), [&] {
            inDialog();
            handled = true;
        });
        click(button);
        EXPECT_TRUE(handled);
    }

    // Declared before form, so members are destroyed in reverse order: the window goes first and
    // never outlives its dialogs.
    BuiltMainFormDialogs dialogs;
    std::unique_ptr<TfrmMainForm> form;
};

} // namespace

TEST_F(MainFormOperationsTest, TheBinsRescanReadsTheAwaitingSortingFolder)
{
    // The bin's listing is still paging (its worker waits until stopped) when the rescan opens.
    form->SetGridPageHook([](int, const std::atomic<bool>& stopping) {
        // Each page can last up to 2000 × 5 ms, about ten seconds, unless a stop is requested, so
        // the worker is still running when the button is clicked.
        for (int wait = 0; wait < 2000 && !stopping.load(); ++wait)
            QThread::msleep(5);
    });
    // The rescan dialog is expected to open on this same index 5.
    form->ShowLevel1(5);
    ASSERT_TRUE(form->IsGridWorkerRunning());
    ASSERT_TRUE(form->Controls().btnRefreshFileDB->isEnabled());
    clickAndHandle(form->Controls().btnRefreshFileDB, [this] {
        ASSERT_FALSE(frmUpdatePPTClipBin.isNull());
        EXPECT_EQ(frmUpdatePPTClipBin->Level1Index(), 5);
        // The worker has already been stopped by the time the dialog's loop runs.
        EXPECT_FALSE(form->IsGridWorkerRunning());
        // Rejecting closes the dialog, and the guarded pointer is null afterwards.
        frmUpdatePPTClipBin->reject();
    });
    EXPECT_TRUE(frmUpdatePPTClipBin.isNull());
}

TEST_F(MainFormOperationsTest, ExportFromTheToolbarWorksOnTheSelectedClip)
{
    TNV_ImageGrids* grid = form->Controls().imggridPPTGrid;
    // Cell 1 is selected, and Items(1) is the row behind it, whose file should be exported.
    grid->SetSelectItem(1, true);
    const QString file = centre->DBMgr()->Items(1)->FileName;
    const QString out = tmp.file("out");
    QDir().mkpath(out);
    // The chooser returns out without asking, so no folder dialog opens. It is set back to {}
    // after the click so later tests get the default.
    TfrmExportPPT::SetFolderChooser([&out](QWidget*, const QString&) { return out; });
    clickAndHandle(form->Controls().btnExportPPT, [this] {
        ASSERT_FALSE(frmExportPPT.isNull());
        EXPECT_FALSE(form->IsGridWorkerRunning());
        // The first Go starts the export; the second closes the finished dialog.
        click(frmExportPPT->imgbtnGo);
        waitForEnd(*frmExportPPT);
        EXPECT_EQ(frmExportPPT->Line2(), QStringLiteral("共计 1 个"));
        click(frmExportPPT->imgbtnGo);
    });
    TfrmExportPPT::SetFolderChooser({});
    EXPECT_EQ(packagesIn(out), QStringList{QFileInfo(file).fileName()});
}

TEST_F(MainFormOperationsTest, ClearFromTheToolbarTakesTheClipOutOfTheViewAndIntoTheTrash)
{
    TNV_ImageGrids* grid = form->Controls().imggridPPTGrid;
    // Three cells, one for each theme package; the uncategorised package is not in this view.
    ASSERT_EQ(grid->CellCount(), 3);
    grid->SetSelectItem(0, true);
    const QString file = centre->DBMgr()->Items(0)->FileName;
    clickAndHandle(form->Controls().btnClearPPT, [this] {
        ASSERT_FALSE(frmClearClip.isNull());
        EXPECT_FALSE(form->IsGridWorkerRunning());
        // The first Go clears the selected clip; the second closes the finished dialog.
        click(frmClearClip->imgbtnGo);
        waitForEnd(*frmClearClip);
        EXPECT_EQ(frmClearClip->Line2(), QStringLiteral("共计 1 个"));
        click(frmClearClip->imgbtnGo);
    });
    // The window lists again after the clear, and the grid drops to two cells.
    ASSERT_TRUE(waitFor([this] { return form->IsListingFinished(); }));
    EXPECT_EQ(grid->CellCount(), 2);
    EXPECT_FALSE(QFileInfo::exists(file));
    // The file is expected under the freedesktop trash folder beneath GenericDataLocation, in
    // files/ with its own name.
    const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash/files/";
    EXPECT_TRUE(QFileInfo::exists(trash + QFileInfo(file).fileName()));
}
