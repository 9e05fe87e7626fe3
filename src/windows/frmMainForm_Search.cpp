// TfrmMainForm::ShowSearch: the search view. Like RefreshForm it empties the
// grid and starts the grid worker, which here pages the text index's hits
// (narrowed by the current view's filter) instead of the listing.
#include "windows/frmMainForm.h"

#include "controls/NV_ImageButton.h"
#include "controls/NV_ImageGrids.h"
#include "index/NV_DB_FieldValue_Tag.h"
#include "index/NV_DB_Mgr.h"
#include "library/NV_PPTControlCenter.h"
#include "windows/ClipCountWorker.h"
#include "windows/GridHintPanel.h"
#include "windows/GridThumbnailFeeder.h"
#include "windows/SearchPageSource.h"

bool TfrmMainForm::ShowSearch(const QString& Text)
{
    TNV_DB_Mgr* db = FControlCenter.DBMgr();
    const TNV_CategoryInfo_XML* tree = FControlCenter.CategoryInfo_XML();
    if (FRefreshDepth > 0 || Text.trimmed().isEmpty() || db == nullptr || tree == nullptr)
        return false;
    ++FRefreshDepth;
    BeginNewListing();
    db->NewThreadFlagGUID();
    SetViewCount(0);
    TNV_DB_FieldValue_Tag filter;
    const bool built = FRefreshInfo.BuildFilter(*tree, filter);
    if (built) {
        db->ClearDBValue();
        // The worker is joined before the window goes, so `this` outlives the calls.
        const quint64 generation = FGeneration;
        auto progress = [this, generation](int read) {
            QMetaObject::invokeMethod(
                this, [this, generation, read] { ShowTextIndexProgress(generation, read); }, Qt::QueuedConnection);
        };
        FThreadRefreshGrid = std::make_unique<TNV_Thread_RefreshGrid>(
            *db, SearchPageSource(*db, FDataModule, Text, filter, std::move(progress)), C_GridRowsPerPage, FGeneration,
            this, [this](const TNV_GridPage& page) { ReceiveGridPage(page); });
    } else {
        ShowGridHintPanel(false);
    }
    --FRefreshDepth;
    return built;
}

void TfrmMainForm::ShowTextIndexProgress(quint64 Generation, int Read)
{
    if (Generation != FGeneration || FListingFinished || !FControls.pnlGridHint->isVisible())
        return;
    FControls.pnlGridHint->SetText(QStringLiteral("正在读取幻灯片文字，已读 %1 个……").arg(Read));
}
