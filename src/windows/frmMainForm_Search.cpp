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
        FThreadRefreshGrid = std::make_unique<TNV_Thread_RefreshGrid>(
            *db, SearchPageSource(*db, FDataModule, Text, filter), C_GridRowsPerPage, FGeneration, this,
            [this](const TNV_GridPage& page) { ReceiveGridPage(page); });
    } else {
        ShowGridHintPanel(false);
    }
    --FRefreshDepth;
    return built;
}
