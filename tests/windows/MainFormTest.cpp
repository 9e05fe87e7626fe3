// The main window driven as a user would: start-up, views and paging, the
// late pages of an old view, clicks during a refresh, dialogs never beside
// a running grid worker, opening clips, and the frame.
#include "WindowFixture.h"

#include "common/NV_LibraryLayout.h"
#include "controls/NV_ImageButton.h"
#include "controls/NV_ImageGrids.h"
#include "index/NV_DB_FieldValue_Tag.h"
#include "index/NV_DB_Mgr.h"
#include "library/NV_PPTControlCenter.h"
#include "windows/GridHintPanel.h"
#include "windows/frmMainForm.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMouseEvent>
#include <QTest>
#include <QUrl>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace {
// Records every URL the desktop would have been asked to open.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    UrlRecorder()
    {
        // Both file and https URLs are caught, so neither a local folder nor a web link reaches
        // the desktop.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
    }
    ~UrlRecorder() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    }
    // Every URL in arrival order, kept whole so tests can check the scheme as well as the path.
    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls << url; }
};

// Dialogs that record the state of the window at the moment they open.
class RecordingDialogs : public NoMainFormDialogs
{
public:
    // Reporting every dialog as available enables all the toolbar buttons.
    bool IsAvailable(TMainFormDialog) const override { return true; }
    int OpenImport(QWidget*) override { return record(); }
    // The selection is kept so a test can check which rows export would have received.
    int OpenExport(QWidget*, const TIntegerList& Selection) override
    {
        selection = Selection;
        return record();
    }
    int OpenSelectionHint(QWidget*, TNoSelectedMode Mode) override
    {
        // Records the mode and returns OK without showing anything.
        hints.push_back(Mode);
        return C_ModalResult_OK;
    }

    // Counts the call and samples the worker state and row count at open. It then serves events
    // for 100 ms and counts again; equal counts mean nothing changed the rows while the dialog was
    // up.
    int record()
    {
        ++opened;
        workerRunningAtOpen = frmMainForm->IsGridWorkerRunning();
        rowsAtOpen = PPTControlCenter->DBMgr()->Count();
        // What an operation does meanwhile: read every row it was handed.
        QTest::qWait(100);
        rowsAfterWork = PPTControlCenter->DBMgr()->Count();
        return C_ModalResult_OK;
    }

    int opened = 0;
    // These start values fail the expectations if record() never ran: the worker counts as
    // running, and -1 differs from -2.
    bool workerRunningAtOpen = true;
    int rowsAtOpen = -1;
    int rowsAfterWork = -2;
    TIntegerList selection;
    std::vector<TNoSelectedMode> hints;
};

// Dereferences the row without a check, so it may only be given rows that exist.
QString fileOfRow(int row)
{
    return PPTControlCenter->DBMgr()->Items(row)->FileName;
}
} // namespace

class MainFormTest : public WindowFixture
{
};

TEST_F(MainFormTest, OpensBorderlessAtItsSizeWithTheFirstCategoryPagedIn)
{
    std::mutex lock;
    std::vector<int> pages;
    // The hook must be in place before the first worker starts: set it through a first view.
    TfrmMainForm& window = makeForm();
    // Runs on the worker thread, so pages is guarded by lock, which the test also takes before it
    // reads.
    window.SetGridPageHook([&](int rowFrom, const std::atomic<bool>&) {
        std::lock_guard guard(lock);
        pages.push_back(rowFrom);
    });
    // A fresh listing that runs with the hook now in place.
    window.RefreshForm();
    ASSERT_TRUE(waitFor([&] { return window.IsListingFinished(); }));

    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(window.size(), QSize(882, 741));
    EXPECT_EQ(window.minimumSize(), QSize(804, 416));
    const TMainFormControls& c = window.Controls();
    EXPECT_EQ(c.imggridPPTGrid->CellCount(), kThemeClips);
    EXPECT_TRUE(cellsMatchRows(window));
    // The count is shown as five digits: 45 becomes 00045.
    EXPECT_EQ(c.lblPPTFileCount->Text(), "00045");
    EXPECT_EQ(c.lblTitleLeftTop->Text(), QString::fromUtf8("主题模板"));
    EXPECT_TRUE(c.btnLevel1[0]->IsSelected());
    EXPECT_FALSE(c.pnlGridHint->isVisible());
    EXPECT_FALSE(window.IsGridWorkerRunning());
    std::lock_guard guard(lock);
    // 45 rows: three pages with rows and one empty page that ends the listing.
    EXPECT_EQ(pages, (std::vector<int>{1, 21, 41, 61}));
}

TEST_F(MainFormTest, LevelOneButtonsSwitchTheViewAndTheBinShowsTheLibraryTotal)
{
    TfrmMainForm& window = makeForm();
    const TMainFormControls& c = window.Controls();
    ASSERT_TRUE(waitFor([&] { return window.IsListingFinished(); }));

    struct Case
    {
        TNV_ImageButton* button;
        int cells;
        const char* title;
        bool bin;
    };
    // Each view is checked in this order, ending on the first category. Only the bin case shows
    // the all-clip count and hides the level-2 tabs.
    const Case cases[] = {
        {c.btnLevel1[1], kLogicClips, "逻辑图示", false},
        {c.btnLevel1[3], 0, "表格甘特", false},
        {c.btnNoLevel, kBinClips, "暂待整理", true},
        {c.btnLevel1[0], kThemeClips, "主题模板", false},
    };
    for (const Case& view : cases) {
        click(view.button);
        ASSERT_TRUE(waitFor([&] { return window.IsListingFinished(); })) << view.title;
        EXPECT_EQ(c.imggridPPTGrid->CellCount(), view.cells) << view.title;
        EXPECT_TRUE(cellsMatchRows(window)) << view.title;
        EXPECT_EQ(c.lblTitleLeftTop->Text(), QString::fromUtf8(view.title));
        // The count label is always five digits: the empty third view shows 00000.
        EXPECT_EQ(c.lblPPTFileCount->Text(), QString::asprintf("%05d", view.cells));
        EXPECT_TRUE(view.button->IsSelected()) << view.title;
        EXPECT_EQ(c.lblAllClipCount->isVisible(), view.bin) << view.title;
        EXPECT_EQ(c.lblLevel2[0]->isVisible(), !view.bin) << view.title;
    }
    click(c.btnNoLevel);
    // The total arrives from its worker once counted.
    EXPECT_TRUE(waitFor([&] { return !c.lblAllClipCount->Text().isEmpty(); }));
    // The total of the three groups, shown as six digits.
    EXPECT_EQ(c.lblAllClipCount->Text(),
              QString::fromUtf8("全部素材 ") + QString::asprintf("%06d", kThemeClips + kLogicClips + kBinClips));
}

TEST_F(MainFormTest, APageOfAnOlderViewOrOutOfPlaceNeverEntersTheGrid)
{
    TfrmMainForm& window = makeForm();
    ASSERT_TRUE(waitFor([&] { return window.IsListingFinished(); }));
    TNV_ImageGrids* grid = window.Controls().imggridPPTGrid;
    const int cells = grid->CellCount();

    TNV_GridPage late;
    // A generation one below the current one marks a page of an older view, which must be dropped.
    late.Generation = window.ViewGeneration() - 1;
    // The two cases differ only in the first field: cells would append right after the last cell,
    // while cells+1 in the next case leaves a gap.
    late.Cells.push_back({cells, 1, 3, QStringLiteral("late.pptx\n作者：x")});
    window.ReceiveGridPage(late);
    EXPECT_EQ(grid->CellCount(), cells);

    TNV_GridPage skewed;
    skewed.Generation = window.ViewGeneration();
    // This page has the current generation but skips a position, and it is rejected too.
    skewed.Cells.push_back({cells + 1, 1, 3, QStringLiteral("skewed.pptx\n作者：x")});
    window.ReceiveGridPage(skewed);
    EXPECT_EQ(grid->CellCount(), cells);
    EXPECT_TRUE(cellsMatchRows(window));
}

TEST_F(MainFormTest, SwitchingWhileAWorkerPagesLeavesOnlyTheNewViewsCells)
{
    TfrmMainForm& window = makeForm();
    // Every page after the first is slow, so the switch lands in the middle of the listing.
    window.SetGridPageHook([](int rowFrom, const std::atomic<bool>& stopping) {
        // Every page after the first waits up to 200 ms, so a switch made after the first page
        // lands mid-listing.
        for (int wait = 0; rowFrom > 1 && wait < 20 && !stopping.load(); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    const TMainFormControls& c = window.Controls();
    // Three rounds hit the switch at different points of the paging.
    for (int round = 0; round < 3; ++round) {
        click(c.btnLevel1[0]);
        // Twenty cells means the first page has arrived and later pages are still pending.
        ASSERT_TRUE(waitFor([&] { return c.imggridPPTGrid->CellCount() >= 20; }));
        click(c.btnLevel1[1]);
        ASSERT_TRUE(waitFor([&] { return window.IsListingFinished(); }));
        QTest::qWait(50); // whatever the old worker had queued has arrived by now
        EXPECT_EQ(c.imggridPPTGrid->CellCount(), kLogicClips);
        EXPECT_TRUE(cellsMatchRows(window));
    }
}

TEST_F(MainFormTest, AClickDuringTheWaitForTheWorkerRunsAfterTheRefreshNotInsideIt)
{
    TfrmMainForm& window = makeForm();
    const TMainFormControls& c = window.Controls();
    ASSERT_TRUE(waitFor([&] { return window.IsListingFinished(); }));
    TNV_ImageButton* later = c.btnLevel1[3];
    std::atomic<bool> posted{false};
    // The worker holds its second page until told to stop, then a click arrives
    // while the window waits for it.
    window.SetGridPageHook([&](int rowFrom, const std::atomic<bool>& stopping) {
        // The first page passes. Once the click is posted, later pages return at once; before that
        // the second page blocks until the window asks the worker to stop.
        if (rowFrom == 1 || posted.load())
            return;
        while (!stopping.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const QPoint centre = later->rect().center();
        // postEvent may be called from the worker thread and takes ownership of the event; the
        // press and release are delivered on the UI thread.
        QCoreApplication::postEvent(later, new QMouseEvent(QEvent::MouseButtonPress, centre, later->mapToGlobal(centre),
                                                           Qt::LeftButton, Qt::LeftButton, {}));
        QCoreApplication::postEvent(later, new QMouseEvent(QEvent::MouseButtonRelease, centre,
                                                           later->mapToGlobal(centre), Qt::LeftButton, {}, {}));
        posted = true;
        // Stay a while, so that a wait which served events would run the click now.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    });
    int depthAtLaterClick = -1;
    // Records how deep the window is in refreshes when the later button's Click fires; 0 means the
    // click ran after the refresh unwound, not nested in it.
    QObject::connect(later, &TNV_ImageButton::Click, &window, [&] { depthAtLaterClick = window.RefreshDepth(); });
    click(c.btnLevel1[0]);
    ASSERT_TRUE(waitFor([&] { return c.imggridPPTGrid->CellCount() >= 20; }));
    // The window waits for the stopped worker, and the click posted during that wait must run only
    // afterwards, so its view, with 0 cells, is the one left.
    click(c.btnLevel1[1]); // stops the held worker
    ASSERT_TRUE(waitFor([&] { return posted.load() && depthAtLaterClick >= 0 && window.IsListingFinished(); }));
    EXPECT_EQ(depthAtLaterClick, 0);
    EXPECT_TRUE(later->IsSelected());
    EXPECT_EQ(c.lblTitleLeftTop->Text(), QString::fromUtf8("表格甘特"));
    EXPECT_EQ(c.imggridPPTGrid->CellCount(), 0);
    EXPECT_TRUE(cellsMatchRows(window));
}

TEST_F(MainFormTest, ADialogNeverRunsBesideTheGridWorkerAndTheViewIsWholeAfter)
{
    RecordingDialogs dialogs;
    TfrmMainForm& window = makeForm(&dialogs);
    window.SetGridPageHook([](int rowFrom, const std::atomic<bool>& stopping) {
        // Every page after the first waits up to 300 ms, so the worker is still running when the
        // toolbar is clicked.
        for (int wait = 0; rowFrom > 1 && wait < 30 && !stopping.load(); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    const TMainFormControls& c = window.Controls();
    click(c.btnLevel1[0]);
    ASSERT_TRUE(waitFor([&] { return c.imggridPPTGrid->CellCount() >= 1; }));
    ASSERT_TRUE(window.IsGridWorkerRunning());
    ASSERT_TRUE(c.btnImportPPT->isEnabled());
    click(c.btnImportPPT);
    EXPECT_EQ(dialogs.opened, 1);
    // The worker was stopped before the dialog opened, and the row count did not change while the
    // dialog was up.
    EXPECT_FALSE(dialogs.workerRunningAtOpen);
    EXPECT_EQ(dialogs.rowsAtOpen, dialogs.rowsAfterWork);
    ASSERT_TRUE(waitFor([&] { return window.IsListingFinished(); }));
    // The import interrupted the listing, so the window lists the whole category again afterwards.
    EXPECT_EQ(c.imggridPPTGrid->CellCount(), kThemeClips);
    EXPECT_TRUE(cellsMatchRows(window));

    // Export refreshes nothing, but a listing it interrupted is not left half done.
    click(c.btnLevel1[0]);
    ASSERT_TRUE(waitFor([&] { return c.imggridPPTGrid->CellCount() >= 2; }));
    c.imggridPPTGrid->SetSelectItem(1, true);
    click(c.btnExportPPT);
    EXPECT_FALSE(dialogs.workerRunningAtOpen);
    // Export receives the grid's selection as row indices.
    EXPECT_EQ(dialogs.selection, (TIntegerList{1}));
    ASSERT_TRUE(waitFor([&] { return window.IsListingFinished(); }));
    EXPECT_EQ(c.imggridPPTGrid->CellCount(), kThemeClips);
}

TEST_F(MainFormTest, DialogButtonsStayDisabledUntilADialogPlugsIn)
{
    // Without a dialog provider, every button that opens a dialog is disabled, the level-2 tab
    // included.
    TfrmMainForm& window = makeForm();
    const TMainFormControls& c = window.Controls();
    for (TNV_ImageButton* button : {c.btnImportPPT, c.btnRefreshFileDB, c.btnDoFlags, c.btnBeiZhu, c.btnExportPPT,
                                    c.btnClearPPT, c.btnAbout, c.lblLevel2[0]})
        EXPECT_FALSE(button->isEnabled()) << button->toolTip().toStdString();
    // Buttons that need no dialog stay enabled.
    for (TNV_ImageButton* button : {c.btnOpenPPTFile, c.btnLevel1[0], c.btnNoLevel, c.btnHelp})
        EXPECT_TRUE(button->isEnabled()) << button->toolTip().toStdString();
}

TEST_F(MainFormTest, OpenHandsTheSelectedFilesToTheDesktopUpToTen)
{
    RecordingDialogs dialogs;
    UrlRecorder recorder;
    TfrmMainForm& window = makeForm(&dialogs);
    const TMainFormControls& c = window.Controls();
    // These file names contain "#" and "%", so a path that was not escaped correctly in the URL
    // would not survive the round trip through toLocalFile.
    click(c.btnLevel1[1]); // names with "#" and "%"
    ASSERT_TRUE(waitFor([&] { return window.IsListingFinished(); }));
    TNV_ImageGrids* grid = c.imggridPPTGrid;

    click(c.btnOpenPPTFile);
    EXPECT_TRUE(recorder.urls.isEmpty());
    // With nothing selected, no URL is opened and a hint with nsmNoSelect is asked for instead.
    EXPECT_EQ(dialogs.hints, (std::vector<TNoSelectedMode>{nsmNoSelect}));

    grid->SetSelectItem(0, true);
    grid->SetSelectItem(2, true);
    click(c.btnOpenPPTFile);
    ASSERT_EQ(recorder.urls.size(), 2);
    EXPECT_EQ(recorder.urls[0].toLocalFile(), fileOfRow(0));
    EXPECT_EQ(recorder.urls[1].toLocalFile(), fileOfRow(2));
    EXPECT_TRUE(QFileInfo(fileOfRow(0)).fileName().contains("a#b%"));

    // A double-click on a thumbnail opens that clip alone.
    recorder.urls.clear();
    const QRect cell = grid->CellDrawRect(1);
    // The thumbnail rectangle inside cell 1; the double-click lands at its centre.
    const QRect thumb = grid->ItemThumbXing(1)->GetThumbRect(cell, true);
    doubleClick(grid, thumb.center());
    ASSERT_EQ(recorder.urls.size(), 1);
    EXPECT_EQ(recorder.urls[0].toLocalFile(), fileOfRow(1));

    // Enter opens the selection too.
    grid->SetSelectItemAll(false);
    grid->SetSelectItem(0, true);
    grid->SetSelectItem(2, true);
    recorder.urls.clear();
    QTest::keyClick(window.windowHandle(), Qt::Key_Return);
    ASSERT_EQ(recorder.urls.size(), 2);
    EXPECT_EQ(recorder.urls[1].toLocalFile(), fileOfRow(2));

    // Eleven selected: nothing opens.
    click(c.btnLevel1[0]);
    ASSERT_TRUE(waitFor([&] { return window.IsListingFinished(); }));
    recorder.urls.clear();
    // The theme view holds more than eleven clips. Eleven selected is refused with the
    // nsmMaxOpen10 hint, while ten opens all ten.
    for (int index = 0; index < 11; ++index)
        grid->SetSelectItem(index, true);
    click(c.btnOpenPPTFile);
    EXPECT_TRUE(recorder.urls.isEmpty());
    EXPECT_EQ(dialogs.hints.back(), nsmMaxOpen10);
    grid->SetSelectItem(10, false);
    click(c.btnOpenPPTFile);
    EXPECT_EQ(recorder.urls.size(), 10);
}

TEST_F(MainFormTest, ThumbnailsComeOnDemandAndTheListedRowsCarryNone)
{
    TfrmMainForm& window = makeForm();
    ASSERT_TRUE(waitFor([&] { return window.IsListingFinished(); }));
    TNV_ImageGrids* grid = window.Controls().imggridPPTGrid;
    // Thumbnail bytes reach a cell only on request, after the listing. No listed row carries an
    // image of its own.
    ASSERT_TRUE(waitFor([&] { return !grid->ItemThumbXing(0)->ThumbnailJpeg().isEmpty(); }));
    // The bytes are decoded off the UI thread once they have arrived.
    EXPECT_TRUE(waitFor([&] { return !grid->ItemThumbXing(0)->ThumbnailImage().isNull(); }));
    for (int row = 0; row < PPTControlCenter->DBMgr()->Count(); ++row)
        EXPECT_TRUE(PPTControlCenter->DBMgr()->Items(row)->ThumbImage.isEmpty()) << row;
}

TEST_F(MainFormTest, ThumbnailsFarFromTheViewAreDroppedAndTheNearOnesLoaded)
{
    TfrmMainForm& window = makeForm();
    ASSERT_TRUE(waitFor([&] { return window.IsListingFinished(); }));
    // The view listed again at the smallest size, so that no request of the
    // larger first layout can still be on its way.
    window.resize(window.minimumSize());
    window.RefreshForm();
    ASSERT_TRUE(waitFor([&] { return window.IsListingFinished(); }));
    TNV_ImageGrids* grid = window.Controls().imggridPPTGrid;
    ASSERT_TRUE(waitFor([&] { return !grid->ItemThumbXing(0)->ThumbnailJpeg().isEmpty(); }));
    // The last cell is far from the view at first and has no thumbnail.
    EXPECT_TRUE(grid->ItemThumbXing(kThemeClips - 1)->ThumbnailJpeg().isEmpty());
    // Scrolled to the end, three screens and more away from the first row.
    grid->SetScrollY(grid->ScrollRowCount());
    const int last = kThemeClips - 1;
    EXPECT_TRUE(waitFor([&] {
        return grid->ItemThumbXing(0)->ThumbnailJpeg().isEmpty() &&
               !grid->ItemThumbXing(last)->ThumbnailJpeg().isEmpty();
    }));
}

TEST_F(MainFormTest, MaximiseRestoreAndTheButtonPairFollowTheWindowState)
{
    TfrmMainForm& window = makeForm();
    const TMainFormControls& c = window.Controls();
    EXPECT_TRUE(c.btnWindowMax->isVisible());
    EXPECT_FALSE(c.btnWindowMaxed->isVisible());
    click(c.btnWindowMax);
    // Three seconds are allowed because the window manager changes the state asynchronously.
    ASSERT_TRUE(waitFor([&] { return window.isMaximized(); }, 3000));
    EXPECT_TRUE(waitFor([&] { return c.btnWindowMaxed->isVisible() && !c.btnWindowMax->isVisible(); }, 3000));
    // A state change made elsewhere (a window manager shortcut) is followed too.
    window.showNormal();
    EXPECT_TRUE(waitFor([&] { return c.btnWindowMax->isVisible() && !c.btnWindowMaxed->isVisible(); }, 3000));
    // A double-click on the title strip maximises as well.
    doubleClick(c.pnlTitle, QPoint(200, 10));
    EXPECT_TRUE(waitFor([&] { return window.isMaximized(); }, 3000));
    window.showNormal();
}

TEST_F(MainFormTest, TheTitleAndTheCountsOpenTheirFolders)
{
    UrlRecorder recorder;
    TfrmMainForm& window = makeForm();
    const TMainFormControls& c = window.Controls();
    ASSERT_TRUE(waitFor([&] { return window.IsListingFinished(); }));
    // In a category view, the title and the count both open category 0's folder. In the bin view
    // the title opens the bin's folder, and the all-clip count opens the folder from
    // GetRegMyClipDir(true).
    click(c.lblTitleLeftTop);
    click(c.lblPPTFileCount);
    click(c.btnNoLevel);
    ASSERT_TRUE(waitFor([&] { return window.IsListingFinished(); }));
    click(c.lblTitleLeftTop); // the bin's folder, whatever the category count
    click(c.lblAllClipCount);
    const QStringList expected{
        TNV_LibraryLayout::GetClipBinDirOfLevel1Index(0), TNV_LibraryLayout::GetClipBinDirOfLevel1Index(0),
        TNV_LibraryLayout::GetClipBinDirOfLevel1Index(C_Level1Index_Other), TNV_LibraryLayout::GetRegMyClipDir(true)};
    QStringList opened;
    for (const QUrl& url : recorder.urls)
        opened << url.toLocalFile();
    EXPECT_EQ(opened, expected);
}

#include "MainFormTest.moc"
