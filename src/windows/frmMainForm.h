// The main window: a borderless frame that lays out its controls and routes
// each handler to its owner: the view state and its refresh, the grid worker,
// the thumbnail feeder, the count worker and the dialog seam.
#pragma once

#include "windows/MainFormControls.h"
#include "windows/MainFormDialogs.h"
#include "windows/MainFormRefreshNeedInfo.h"
#include "windows/Thread_RefreshGrid.h"

#include <QWidget>
#include <functional>
#include <memory>

class TNV_PPTControlCenter;
class TdbfrmDataModule;
class GridThumbnailFeeder;
class ClipCountWorker;
class MainFormSearchBox;

class TfrmMainForm : public QWidget
{
    Q_OBJECT

public:
    TfrmMainForm(TNV_PPTControlCenter& ControlCenter, TdbfrmDataModule* DataModule, MainFormDialogs& Dialogs,
                 QWidget* Parent = nullptr);
    ~TfrmMainForm() override;

    // The view; dialogs change it and then ask for RefreshForm.
    TNV_MainFormRefreshNeedInfo& RefreshInfo() { return FRefreshInfo; }
    // Clears the grid and starts listing the view anew; true when a worker started.
    bool RefreshForm();
    // Stops the grid worker and waits for it; the cells it handed over stay.
    bool FreeThread_RGrid();
    void ShowGridHintPanel(bool IsShow);

    // What the handlers of the level-1 column and of the mini bar do.
    void ShowLevel1(int Level1Index);
    // Brings the window back from minimised (or the mini bar) and to the front.
    void NM_FormShow_SetFocus();
    // From the mini bar: back to the normal window on category 0..4. While a
    // dialog works on the view's rows, the view is left as it is.
    void NM_FormShow_ChangeLevel(int LevelIndex);
    bool IsDialogOpen() const { return FDialogDepth > 0; }

    const TMainFormControls& Controls() const { return FControls; }
    bool IsGridWorkerRunning() const;
    // The current listing reached its end (not merely stopped).
    bool IsListingFinished() const { return FListingFinished; }
    // Closed while the text index was still being written: hidden until it is.
    bool IsClosePending() const { return FClosePending; }
    quint64 ViewGeneration() const { return FGeneration; }
    // The number of RefreshForm calls running now; never more than one.
    int RefreshDepth() const { return FRefreshDepth; }
    // Runs on the grid worker before each page; tests slow the listing with it.
    void SetGridPageHook(TNV_Thread_RefreshGrid::TPageHook Hook) { FPageHook = std::move(Hook); }
    // Shows the clips of the current category whose slides hold the words,
    // by relevance, as the grid's view; RefreshForm goes back to the category.
    bool ShowSearch(const QString& Text);
    // Where the grid worker's pages arrive; a page of an older view is dropped.
    void ReceiveGridPage(const TNV_GridPage& Page);
    // While a search first brings the text index up to date: how many
    // packages it has read, on the loading notice.
    void ShowTextIndexProgress(quint64 Generation, int Read);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Stops the grid worker and the count, empties the grid and starts a new
    // generation, so that nothing of the old view reaches the new one.
    void BeginNewListing();
    void ConnectHandlers();
    void UpdateDialogButtons();
    void ToggleMaximized();
    void SyncMaximizeButtons();
    // A close waiting for the text index: closes once it is written.
    void CloseWhenWritten();
    static constexpr int C_CloseLookMs = 200;

    // Dialog handlers. A dialog that works on the view's rows never meets a
    // running grid worker: it is stopped first, and the view listed again after.
    enum TRefreshAfter { rfaNever, rfaAlways, rfaOnOK };
    void RunDialog(const std::function<int()>& Open, TRefreshAfter RefreshAfter);
    bool CheckSelection(const TIntegerList& Selection, bool EmptyAllowed);
    void DoImport();
    void DoRescan();
    void DoFlags();
    void DoTags();
    void DoExport();
    void DoClear();
    void DoAbout();
    void DoLevel2Filter(int Level2Index);
    void DoStars(int CellIndex);
    // Number keys rate the selection, Ctrl+Z takes the last tag or star write back.
    void ConnectRatingKeys();
    void DoStarKeys(int XingLevel);
    void DoUndo();
    void OpenSelectedClips();
    void OpenCurrentFolder();
    bool OnGridItemMouse(const QRect& CellRect, int Index, int Msg, int X, int Y);

    // Refresh parts.
    void StartGridWorker(std::unique_ptr<TNV_DB_FieldValue_Tag> Filter);
    void ShowTabBar(bool IsBin);
    void SetViewCount(int Count);
    void OnAllClipCount(quint64 Ticket, std::int32_t Count);

    TNV_PPTControlCenter& FControlCenter;
    TdbfrmDataModule* FDataModule;
    MainFormDialogs& FDialogs;
    TMainFormControls FControls;
    TNV_MainFormRefreshNeedInfo FRefreshInfo;
    GridThumbnailFeeder* FThumbFeeder = nullptr;
    ClipCountWorker* FCountWorker = nullptr;
    quint64 FGeneration = 0;
    bool FListingFinished = false;
    int FRefreshDepth = 0;
    int FDialogDepth = 0;
    bool FRefreshPending = false;
    bool FClosePending = false;
    TNV_Thread_RefreshGrid::TPageHook FPageHook;
    MainFormSearchBox* FSearchBox = nullptr;
    // Last: stopped and joined before anything it hands pages to goes.
    std::unique_ptr<TNV_Thread_RefreshGrid> FThreadRefreshGrid;
};

// The one main window; null while there is none.
extern TfrmMainForm* frmMainForm;
