// TfrmMainForm: creation, the frame (title strip, window buttons, grip) and
// the handlers of the column, the tab bar, the toolbar and the grid.
#include "windows/frmMainForm.h"

#include "common/NV_LibraryLayout.h"
#include "controls/NV_ImageButton.h"
#include "controls/NV_ImageGrids.h"
#include "index/NV_DB_Mgr.h"
#include "library/ClipTextFollower.h"
#include "library/NV_CategoryInfo_XML.h"
#include "library/NV_PPTControlCenter.h"
#include "library/NV_PPTFile_Mgr.h"
#include "windows/ClearMemory.h"
#include "windows/ClipCountWorker.h"
#include "windows/ClipOpener.h"
#include "windows/GridHintPanel.h"
#include "windows/GridThumbnailFeeder.h"
#include "windows/MainFormSearchBox.h"
#include "windows/WindowDragHandler.h"
#include "windows/frmMainFormMinimize.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

// The global through which other code reaches the main window; the destructor clears it only while
// it still points at this window, so a window stored there later is left alone.
TfrmMainForm* frmMainForm = nullptr;

TfrmMainForm::TfrmMainForm(TNV_PPTControlCenter& ControlCenter, TdbfrmDataModule* DataModule, MainFormDialogs& Dialogs,
                           QWidget* Parent)
    : QWidget(Parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinMaxButtonsHint),
      FControlCenter(ControlCenter),
      FDataModule(DataModule),
      FDialogs(Dialogs)
{
    setObjectName(QStringLiteral("TfrmMainForm"));
    setWindowTitle(QStringLiteral("Slidora"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);
    // Build creates every control that the lines below use (the grid, the title strip, the size
    // grip, the top tab panel), so it must come before them.
    FControls.Build(this);
    // Without a category tree the buttons keep the images Build gave them, and nothing else in the
    // constructor needs the tree.
    if (const TNV_CategoryInfo_XML* tree = FControlCenter.CategoryInfo_XML())
        FControls.LoadButtonImages(*tree);
    setMinimumSize(C_MainFormMinWidth, C_MainFormMinHeight);
    resize(C_MainFormWidth, C_MainFormHeight);
    // Centres the window on the primary screen's work area: for a 1920x1040 area the centre is
    // (959,519), and a 1000x700 window's rect centre is (499,349), so it moves to (460,170); with
    // no primary screen it stays where it is.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    FThumbFeeder = new GridThumbnailFeeder(*FControls.imggridPPTGrid, FDataModule, this);
    FCountWorker = new ClipCountWorker(FDataModule, this);
    connect(FCountWorker, &ClipCountWorker::Ready, this, &TfrmMainForm::OnAllClipCount);
    // A drag on the title strip moves the window, and the callback it is given toggles between
    // maximised and normal.
    new WindowDragHandler(*FControls.pnlTitle, WindowDragHandler::wdmMove, [this] { ToggleMaximized(); });
    new WindowDragHandler(*FControls.imgbtnChangeWinSize, WindowDragHandler::wdmResize);
    // Handlers are connected before the first RefreshForm, so the first listing already feeds a
    // fully wired window.
    ConnectHandlers();
    // Buttons for dialogs the seam does not offer are disabled once, here; each Do handler still
    // checks IsAvailable itself.
    UpdateDialogButtons();
    FSearchBox = new MainFormSearchBox(FControls.pnlTopTab, FControls.btnRefreshFileDB);
    // Search text replaces the grid's view, and cancelling lists the current category again
    // through RefreshForm.
    FSearchBox->OnSearch = [this](const QString& Text) { ShowSearch(Text); };
    FSearchBox->OnCancel = [this] { RefreshForm(); };
    RefreshForm();
}

// The mini bar has no parent and so would outlive this window, so it is closed here; the grid
// worker is stopped before the members it hands pages to are destroyed.
TfrmMainForm::~TfrmMainForm()
{
    TfrmMainFormMinimize::CloseWindow();
    FreeThread_RGrid();
    if (frmMainForm == this)
        frmMainForm = nullptr;
}

void TfrmMainForm::ConnectHandlers()
{
    const TMainFormControls& c = FControls;
    // Each level-1 button captures its own position by value, so each lambda passes its own
    // category number.
    for (size_t index = 0; index < c.btnLevel1.size(); ++index)
        connect(c.btnLevel1[index], &TNV_ImageButton::Click, this,
                [this, index] { ShowLevel1(static_cast<int>(index)); });
    // The extra button shows the C_Level1Index_Other category.
    connect(c.btnNoLevel, &TNV_ImageButton::Click, this, [this] { ShowLevel1(C_Level1Index_Other); });
    for (size_t index = 0; index < c.lblLevel2.size(); ++index)
        connect(c.lblLevel2[index], &TNV_ImageButton::Click, this,
                [this, index] { DoLevel2Filter(static_cast<int>(index)); });
    connect(c.btnImportPPT, &TNV_ImageButton::Click, this, &TfrmMainForm::DoImport);
    connect(c.btnRefreshFileDB, &TNV_ImageButton::Click, this, &TfrmMainForm::DoRescan);
    connect(c.btnDoFlags, &TNV_ImageButton::Click, this, &TfrmMainForm::DoFlags);
    connect(c.btnBeiZhu, &TNV_ImageButton::Click, this, &TfrmMainForm::DoTags);
    connect(c.btnExportPPT, &TNV_ImageButton::Click, this, &TfrmMainForm::DoExport);
    connect(c.btnClearPPT, &TNV_ImageButton::Click, this, &TfrmMainForm::DoClear);
    connect(c.btnAbout, &TNV_ImageButton::Click, this, &TfrmMainForm::DoAbout);
    connect(c.btnOpenPPTFile, &TNV_ImageButton::Click, this, &TfrmMainForm::OpenSelectedClips);
    // Help opens the tree's help address only when a tree is loaded; otherwise the click does
    // nothing.
    connect(c.btnHelp, &TNV_ImageButton::Click, this, [this] {
        if (const TNV_CategoryInfo_XML* tree = FControlCenter.CategoryInfo_XML())
            ClipOpener::OpenWebAddress(tree->MainHelpUrl());
    });
    connect(c.lblTitleLeftTop, &TNV_ImageButton::Click, this, &TfrmMainForm::OpenCurrentFolder);
    connect(c.lblPPTFileCount, &TNV_ImageButton::Click, this, &TfrmMainForm::OpenCurrentFolder);
    connect(c.lblAllClipCount, &TNV_ImageButton::Click, this,
            [] { ClipOpener::OpenLocalPath(TNV_LibraryLayout::GetRegMyClipDir(true)); });
    connect(c.btnWindowMin, &TNV_ImageButton::Click, this, &QWidget::showMinimized);
    connect(c.btnWindowMax, &TNV_ImageButton::Click, this, &TfrmMainForm::ToggleMaximized);
    connect(c.btnWindowMaxed, &TNV_ImageButton::Click, this, &TfrmMainForm::ToggleMaximized);
    // Queued: the close must not free the window inside its own button's handler.
    connect(c.btnWindowClose, &TNV_ImageButton::Click, this, &QWidget::close, Qt::QueuedConnection);
    // Keys a desktop user expects: Enter opens the selection, F5 lists the view
    // again, Delete offers the selection to the clear dialog.
    const auto shortcut = [this](QKeySequence keys, auto handler) {
        // Each QShortcut is created with this window as parent, so it is freed with the window and
        // fires only while this window is active.
        connect(new QShortcut(keys, this), &QShortcut::activated, this, handler);
    };
    shortcut(QKeySequence(Qt::Key_Return), [this] { OpenSelectedClips(); });
    // Qt::Key_Enter is the keypad key, so both Enter keys open the selection.
    shortcut(QKeySequence(Qt::Key_Enter), [this] { OpenSelectedClips(); });
    shortcut(QKeySequence(Qt::Key_F5), [this] { RefreshForm(); });
    shortcut(QKeySequence(QKeySequence::Delete), [this] {
        // The key goes through the same enabled state as the clear button, so it cannot open a
        // dialog the seam has switched off.
        if (FControls.btnClearPPT->isEnabled())
            DoClear();
    });
    c.imggridPPTGrid->SetOnImageGrids_Item_MouseEvent(
        [this](TNV_ImageGrids*, const QRect& cellRect, int index, int msg, int x, int y, TShiftState) {
            return OnGridItemMouse(cellRect, index, msg, x, y);
        });
    ConnectRatingKeys();
}

void TfrmMainForm::UpdateDialogButtons()
{
    const TMainFormControls& c = FControls;
    c.btnImportPPT->setEnabled(FDialogs.IsAvailable(mfdImport));
    c.btnRefreshFileDB->setEnabled(FDialogs.IsAvailable(mfdRescan));
    // One button serves two dialogs (level-1 classify in the bin, flags elsewhere, as DoFlags
    // chooses), so it is enabled when either is available.
    c.btnDoFlags->setEnabled(FDialogs.IsAvailable(mfdFlags) || FDialogs.IsAvailable(mfdLevel1Classify));
    c.btnBeiZhu->setEnabled(FDialogs.IsAvailable(mfdTags));
    c.btnExportPPT->setEnabled(FDialogs.IsAvailable(mfdExport));
    c.btnClearPPT->setEnabled(FDialogs.IsAvailable(mfdClear));
    c.btnAbout->setEnabled(FDialogs.IsAvailable(mfdAbout));
    for (TNV_ImageButton* tab : c.lblLevel2)
        tab->setEnabled(FDialogs.IsAvailable(mfdLevel2Filter));
}

void TfrmMainForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The controls are laid out for the new size, and a visible hint panel is shown again so that
    // it is placed within the new layout.
    FControls.Layout(size());
    if (FControls.pnlGridHint->isVisible())
        ShowGridHintPanel(true);
}

// Called from both maximise buttons and from the title strip's callback; the buttons themselves
// are swapped in changeEvent, not here.
void TfrmMainForm::ToggleMaximized()
{
    // The window manager knows the work area of the screen the window is on.
    if (isMaximized())
        showNormal();
    else
        showMaximized();
}

void TfrmMainForm::SyncMaximizeButtons()
{
    const bool maximized = isMaximized();
    // Exactly one of the two buttons is visible, and it matches the current state.
    FControls.btnWindowMax->setVisible(!maximized);
    FControls.btnWindowMaxed->setVisible(maximized);
}

void TfrmMainForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Also follows changes the window manager makes (shortcuts, the taskbar).
    if (event->type() != QEvent::WindowStateChange)
        return;
    SyncMaximizeButtons();
    // Minimising keeps the listing going: the thumbnails load only near the
    // view, so a finished view costs little, and it is whole when restored.
    if (isMinimized()) {
        // OpenWindow returns the existing bar if there is one, so this connect can repeat on the
        // same bar: UniqueConnection keeps a single connection, and the queued call lets the bar
        // finish its click handler before the main window restores and the bar is closed.
        TfrmMainFormMinimize* bar = TfrmMainFormMinimize::OpenWindow(this, FControlCenter.CategoryInfo_XML());
        connect(bar, &TfrmMainFormMinimize::ChangeLevel, this, &TfrmMainForm::NM_FormShow_ChangeLevel,
                Qt::ConnectionType(Qt::UniqueConnection | Qt::QueuedConnection));
        ClearMemory();
    } else {
        TfrmMainFormMinimize::CloseWindow();
    }
}

void TfrmMainForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Covers a show that is not a minimised state, so a visible window never sits beside the bar.
    if (!isMinimized())
        TfrmMainFormMinimize::CloseWindow();
}

void TfrmMainForm::NM_FormShow_ChangeLevel(int LevelIndex)
{
    TfrmMainFormMinimize::CloseWindow();
    // Only the minimised bit is removed, so a window that was maximised comes back maximised.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    // The category changes only for an index within the level-1 buttons and only while no dialog
    // is running (FDialogDepth 0), because ShowLevel1 refreshes the view; with five buttons, an
    // index of 5 restores the window without switching.
    if (LevelIndex >= 0 && LevelIndex < static_cast<int>(FControls.btnLevel1.size()) && FDialogDepth == 0)
        ShowLevel1(LevelIndex);
}

void TfrmMainForm::closeEvent(QCloseEvent* event)
{
    TfrmMainFormMinimize::CloseWindow();
    // Both workers stop first, so nothing keeps filling the view even when the close is deferred
    // below.
    FreeThread_RGrid();
    FCountWorker->Stop();
    // Right after a large import the text index may still be reading slides.
    // The program stays, out of sight, until it is done: it still answers a
    // second start (which shows the window again), and a program started
    // meanwhile would find the index busy and have to rebuild it.
    const TNV_PPTFile_Mgr* mgr = FControlCenter.PPTFileMgr();
    // With no manager or no text index there is nothing to wait for, and the close goes ahead.
    if (mgr != nullptr && mgr->ClipText() != nullptr && !mgr->ClipText()->IsWritten()) {
        event->ignore();
        hide();
        FClosePending = true;
        // Checks again every C_CloseLookMs (200 ms) until the index is written.
        QTimer::singleShot(C_CloseLookMs, this, [this] { CloseWhenWritten(); });
        return;
    }
    FClosePending = false;
    QWidget::closeEvent(event);
}

void TfrmMainForm::CloseWhenWritten()
{
    // Shown again meanwhile (a second start): the close is off.
    if (!FClosePending || !isHidden())
        return;
    // When the index is written, close() re-enters closeEvent, which now finds nothing to wait for
    // and accepts.
    const TNV_PPTFile_Mgr* mgr = FControlCenter.PPTFileMgr();
    if (mgr != nullptr && mgr->ClipText() != nullptr && !mgr->ClipText()->IsWritten()) {
        QTimer::singleShot(C_CloseLookMs, this, [this] { CloseWhenWritten(); });
        return;
    }
    close();
}

void TfrmMainForm::NM_FormShow_SetFocus()
{
    // Clearing FClosePending cancels a deferred close: the next CloseWhenWritten check returns at
    // once.
    FClosePending = false;
    TfrmMainFormMinimize::CloseWindow();
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

void TfrmMainForm::ShowLevel1(int Level1Index)
{
    TNV_ImageGrids* grid = FControls.imggridPPTGrid;
    // The grid stays disabled during RefreshForm, so no click lands in a grid that is being
    // emptied and listed again.
    grid->setEnabled(false);
    FRefreshInfo.SetLevel1SelectIndex(Level1Index);
    // Filter mode is turned off, so a category button always shows the whole category.
    FRefreshInfo.SetIsFilterMode(false);
    RefreshForm();
    grid->setEnabled(true);
    // Focus moves to the grid only while the window is active, and never for index 2.
    if (Level1Index != 2 && isActiveWindow())
        grid->setFocus();
}

void TfrmMainForm::OpenCurrentFolder()
{
    const TNV_CategoryInfo_XML* tree = FControlCenter.CategoryInfo_XML();
    // In the bin, or with no tree loaded, the folder of C_Level1Index_Other is opened; otherwise
    // the folder of the selected category.
    const bool isBin = tree == nullptr || FRefreshInfo.IsBin(*tree);
    ClipOpener::OpenLocalPath(
        TNV_LibraryLayout::GetClipBinDirOfLevel1Index(isBin ? C_Level1Index_Other : FRefreshInfo.Level1SelectIndex()));
}

void TfrmMainForm::OpenSelectedClips()
{
    const TIntegerList selection = FControls.imggridPPTGrid->SelectItemList();
    // Rejects an empty selection and one above C_MaxSelectedClips with the hint dialog; the
    // smaller C_MaxOpenClips limit is checked next without RunDialog.
    if (!CheckSelection(selection, false))
        return;
    if (selection.Count() > C_MaxOpenClips) {
        // The only hint during which the grid stays enabled: nothing runs meanwhile.
        if (FDialogs.IsAvailable(mfdSelectionHint))
            FDialogs.OpenSelectionHint(this, nsmMaxOpen10);
        return;
    }
    // Cell i always shows row i, so loaded cells can be opened while loading goes on.
    if (TNV_DB_Mgr* db = FControlCenter.DBMgr())
        ClipOpener::OpenClips(*db, selection);
}

bool TfrmMainForm::OnGridItemMouse(const QRect& CellRect, int Index, int Msg, int X, int Y)
{
    TNV_ImageGrids* grid = FControls.imggridPPTGrid;
    // A cell with no thumbnail and star data (null) leaves the event to the grid.
    const auto* cell = grid->ItemThumbXing(Index);
    if (cell == nullptr)
        return false;
    const QPoint point(X, Y);
    // A double-click inside the thumbnail opens that clip alone, whatever else is selected.
    if (Msg == C_Msg_LButtonDblClk && cell->GetThumbRect(CellRect, true).contains(point)) {
        if (TNV_DB_Mgr* db = FControlCenter.DBMgr())
            ClipOpener::OpenClips(*db, TIntegerList{Index});
        return true;
    }
    if (Msg == C_Msg_LButtonDown && cell->GetXingRect(CellRect, true).contains(point) &&
        FDialogs.IsAvailable(mfdStars)) {
        // The grid's pressed flag is cleared before the dialog takes the mouse, so the grid does
        // not go on treating the button as held.
        grid->GridMouseDownMove().SetIsDown(false);
        // Opened after the grid's own press handling has returned, not inside it.
        QTimer::singleShot(0, this, [this, Index] { DoStars(Index); });
        return true;
    }
    return false;
}
