// TfrmMainForm: turning the view into a listing, the grid worker's hand-offs
// and the counts of the tab bar.
#include "windows/frmMainForm.h"

#include "common/NV_LibraryLayout.h"
#include "controls/NV_ImageButton.h"
#include "controls/NV_ImageGrids.h"
#include "index/NV_DB_FieldValue_Tag.h"
#include "index/NV_DB_Mgr.h"
#include "library/NV_CategoryInfo_XML.h"
#include "library/NV_Level_Property.h"
#include "library/NV_PPTControlCenter.h"
#include "windows/ClipCountWorker.h"
#include "windows/GridHintPanel.h"
#include "windows/GridThumbnailFeeder.h"

#include <QMessageBox>
#include <QTimer>

namespace {
// Caps keep the zero-padded counts at a fixed width: the view count always has five digits
// ("%05d") and the all-clips count six ("%06d").
constexpr int C_ViewCountCap = 99999;
constexpr int C_AllCountCap = 999999;

// Counts RefreshForm calls in progress for as long as it lives.
class TDepthGuard
{
public:
    // Raises the referenced counter when built and lowers it when destroyed, so RefreshForm's
    // depth drops again on every return path, the early ones included; copying is deleted so one
    // guard cannot lower it twice.
    explicit TDepthGuard(int& depth) : FDepth(depth) { ++FDepth; }
    ~TDepthGuard() { --FDepth; }
    TDepthGuard(const TDepthGuard&) = delete;
    TDepthGuard& operator=(const TDepthGuard&) = delete;

private:
    int& FDepth;
};
} // namespace

// A worker that exists but has finished counts as not running, and so does no worker at all.
bool TfrmMainForm::IsGridWorkerRunning() const
{
    return FThreadRefreshGrid && !FThreadRefreshGrid->IsFinish();
}

// Joins the worker before dropping it; with no worker only the reset runs, and the result is true
// in every case.
bool TfrmMainForm::FreeThread_RGrid()
{
    // The worker only queues its hand-offs, so the join cannot wait on this
    // thread, and no events run meanwhile: nothing can re-enter the window.
    if (FThreadRefreshGrid)
        FThreadRefreshGrid->StopAndJoin();
    FThreadRefreshGrid.reset();
    return true;
}

void TfrmMainForm::ShowGridHintPanel(bool IsShow)
{
    GridHintPanel* hint = FControls.pnlGridHint;
    if (IsShow) {
        const QRect grid = FControls.imggridPPTGrid->geometry();
        // Centres the hint across the grid and places it 28 above the grid's vertical centre;
        // raise keeps it above the grid's cells.
        hint->move(grid.center().x() - hint->width() / 2, grid.center().y() - 28);
        hint->raise();
    }
    hint->setVisible(IsShow);
}

void TfrmMainForm::SetViewCount(int Count)
{
    // The count is clamped to 0..99999 before formatting, e.g. -3 shows as 00000, 1234 as 01234
    // and 150000 as 99999.
    FControls.lblPPTFileCount->SetText(QString::asprintf("%05d", std::clamp(Count, 0, C_ViewCountCap)));
}

// Ticket is the generation the count was started with, as ShowTabBar passes FGeneration to the
// count worker.
void TfrmMainForm::OnAllClipCount(quint64 Ticket, std::int32_t Count)
{
    // A count of an earlier view, or a cancelled one, never shows.
    if (Ticket != FGeneration || Count < 0 || !FControls.lblAllClipCount->isVisible())
        return;
    // A negative Count was rejected above, so only the upper cap applies, e.g. 1234567 reads "全部素材
    // 999999".
    FControls.lblAllClipCount->SetText(QStringLiteral("全部素材 ") +
                                       QString::asprintf("%06d", std::min<std::int32_t>(Count, C_AllCountCap)));
}

// In the bin view the level-2 tabs hide and the all-clips label shows instead, emptied until
// OnAllClipCount delivers a count for the current generation.
void TfrmMainForm::ShowTabBar(bool IsBin)
{
    const TMainFormControls& c = FControls;
    for (TNV_ImageButton* tab : c.lblLevel2)
        tab->setVisible(!IsBin);
    c.lblAllClipCount->setVisible(IsBin);
    if (IsBin) {
        c.lblAllClipCount->SetText(QString());
        if (const TNV_CategoryInfo_XML* tree = FControlCenter.CategoryInfo_XML())
            FCountWorker->Start(*tree, FGeneration);
        return;
    }
    const TNV_CategoryInfo_XML* tree = FControlCenter.CategoryInfo_XML();
    // Each level-2 tab takes the text of the node at (selected level-1 index, axis); a missing
    // tree or node leaves that tab blank.
    for (int axis = 0; axis < C_Level2TabCount; ++axis) {
        const TNV_Level_Property* node = tree ? tree->GetLevel2Node(FRefreshInfo.Level1SelectIndex(), axis) : nullptr;
        c.lblLevel2[static_cast<size_t>(axis)]->SetText(node ? node->Text() : QString());
    }
}

void TfrmMainForm::BeginNewListing()
{
    FControls.pnlGridHint->SetText(C_GridHintText);
    ShowGridHintPanel(true);
    // The old worker is joined first, so it can queue no more pages once the generation below has
    // moved on.
    FreeThread_RGrid();
    // Pages of the old view still queued carry the old generation and are dropped.
    ++FGeneration;
    FListingFinished = false;
    // The count worker stops for every new listing; only ShowTabBar starts it again, and only for
    // the bin view.
    FCountWorker->Stop();
    TNV_ImageGrids* grid = FControls.imggridPPTGrid;
    grid->ClearCells();
    grid->SetScrollY(0);
    grid->Paint();
    // The thumbnail feeder starts over under the new generation, matching the emptied grid.
    FThumbFeeder->Reset(FGeneration);
}

// Returns true only when a new grid worker was started; false on a deferred call, a missing
// database or tree, a level-1 node that cannot be found, or a filter that cannot be built.
bool TfrmMainForm::RefreshForm()
{
    if (FRefreshDepth > 0) {
        // Only reachable from a handler run inside a refresh: do it right after instead.
        if (!FRefreshPending) {
            FRefreshPending = true;
            // The single-shot runs from the event loop after the outer refresh has returned and
            // its guard has lowered the depth; FRefreshPending folds several nested requests into
            // one rerun.
            QTimer::singleShot(0, this, [this] {
                FRefreshPending = false;
                RefreshForm();
            });
        }
        return false;
    }
    const TDepthGuard depth(FRefreshDepth);
    TNV_DB_Mgr* db = FControlCenter.DBMgr();
    const TNV_CategoryInfo_XML* tree = FControlCenter.CategoryInfo_XML();
    // BeginNewListing runs before any check, so even a refresh that fails below leaves an emptied
    // grid and a raised generation.
    BeginNewListing();
    if (db)
        db->NewThreadFlagGUID();
    // Every level-1 button and the no-level button are cleared here; one of them is selected again
    // below unless the refresh stops early.
    for (TNV_ImageButton* button : FControls.btnLevel1)
        button->SetIsSelected(false);
    FControls.btnNoLevel->SetIsSelected(false);
    if (db == nullptr || tree == nullptr) {
        ShowGridHintPanel(false);
        return false;
    }

    // A bin view forces the level-1 index to C_Level1Index_Other and keeps the title "暂待整理".
    const bool isBin = FRefreshInfo.IsBin(*tree);
    QString title = QStringLiteral("暂待整理");
    if (isBin) {
        FRefreshInfo.SetLevel1SelectIndex(C_Level1Index_Other);
        FControls.btnNoLevel->SetIsSelected(true);
    } else {
        const TNV_Level_Property* node = tree->GetLevel1Node(FRefreshInfo.Level1SelectIndex());
        if (node == nullptr) {
            ShowGridHintPanel(false);
            QMessageBox::critical(this, QStringLiteral("错误"),
                                  QStringLiteral("配置文件config.xml损坏或加载失败，导致无法获取正确的信息。[01]"));
            return false;
        }
        title = node->Text();
        FControls.btnLevel1[static_cast<size_t>(FRefreshInfo.Level1SelectIndex())]->SetIsSelected(true);
    }
    FControls.lblTitleLeftTop->SetText(title);
    // The count reads 00000 until the first page of this generation arrives.
    SetViewCount(0);
    ShowTabBar(isBin);

    auto filter = std::make_unique<TNV_DB_FieldValue_Tag>();
    // The filter lives on the heap because the worker takes ownership of it; when it cannot be
    // built the hint is hidden and no worker starts.
    if (!FRefreshInfo.BuildFilter(*tree, *filter)) {
        ShowGridHintPanel(false);
        return false;
    }
    // The database values are cleared only after the filter has been built, right before the
    // worker that fills the grid is created.
    db->ClearDBValue();
    StartGridWorker(std::move(filter));
    return true;
}

// Relies on DBMgr being non-null, which RefreshForm checks before calling; the worker carries
// FGeneration so its pages can be told apart from later listings.
void TfrmMainForm::StartGridWorker(std::unique_ptr<TNV_DB_FieldValue_Tag> Filter)
{
    TNV_DB_Mgr* db = FControlCenter.DBMgr();
    FThreadRefreshGrid = std::make_unique<TNV_Thread_RefreshGrid>(
        *db, std::move(Filter), C_GridRowsPerPage, 1, FGeneration, this,
        [this](const TNV_GridPage& page) { ReceiveGridPage(page); }, FPageHook);
}

void TfrmMainForm::ReceiveGridPage(const TNV_GridPage& Page)
{
    if (Page.Generation != FGeneration)
        return;
    TNV_ImageGrids* grid = FControls.imggridPPTGrid;
    for (const TNV_GridCellData& data : Page.Cells) {
        // Cell i must name row i: a cell out of place is never appended.
        if (data.Row != grid->CellCount())
            continue;
        // A null cell from AddCell ends this page's loop, and the page's remaining cells are not
        // added.
        TNV_ImageGrids_Item_ThumbnailXing* cell = grid->AddCell();
        if (cell == nullptr)
            break;
        cell->SetXingLevel(data.XingLevel);
        cell->SetCaption(data.Caption);
        // The feeder gets the row and its Number so the thumbnail for that cell can be supplied
        // later.
        FThumbFeeder->Append(data.Row, data.Number);
    }
    SetViewCount(grid->CellCount());
    // Once set, FListingFinished stops ShowTextIndexProgress from rewriting the hint.
    if (Page.IsFinish)
        FListingFinished = true;
    // Any page of the current generation hides the hint, even one with no cells.
    ShowGridHintPanel(false);
    grid->Paint();
    FThumbFeeder->Poll();
}
