// TfrmMainForm: the handlers that open dialogs through the seam.
#include "windows/frmMainForm.h"

#include "controls/NV_ImageGrids.h"
#include "library/NV_CategoryInfo_XML.h"
#include "library/NV_ClassificationUndo.h"
#include "library/NV_PPTControlCenter.h"
#include "library/NV_PPTFile_Mgr.h"

#include <QShortcut>

namespace {
// The selection limit CheckSelection applies; DoStarKeys skips it for non-empty selections.
constexpr int C_MaxSelectedClips = 100;
} // namespace

void TfrmMainForm::RunDialog(const std::function<int()>& Open, TRefreshAfter RefreshAfter)
{
    TNV_ImageGrids* grid = FControls.imggridPPTGrid;
    // Read before FreeThread_RGrid, since stopping the worker leaves the listing unfinished either
    // way.
    const bool wasListing = !FListingFinished;
    grid->setEnabled(false);
    // The dialog's work may rewrite the rows the worker appends to: no worker runs beside it.
    FreeThread_RGrid();
    int result = C_ModalResult_Cancel;
    // FDialogDepth makes IsDialogOpen true and keeps NM_FormShow_ChangeLevel from switching the
    // view while Open runs.
    ++FDialogDepth;
    try {
        result = Open();
    } catch (...) {
        // If Open throws, the depth and the grid are restored before the exception travels on.
        --FDialogDepth;
        grid->setEnabled(true);
        throw;
    }
    --FDialogDepth;
    grid->setEnabled(true);
    // rfaAlways always lists again and rfaOnOK only on OK; otherwise a listing stopped above is
    // restarted, so About opened while page 3 of 10 loads still leaves a complete view.
    if (RefreshAfter == rfaAlways || (RefreshAfter == rfaOnOK && result == C_ModalResult_OK))
        RefreshForm();
    else if (wasListing)
        RefreshForm(); // the stopped listing is not left half done
}

// True with no dialog when the selection passes; empty (unless allowed) gives nsmNoSelect, and 101
// clips give nsmMax100; false whenever a limit is hit, even when the hint dialog is unavailable.
bool TfrmMainForm::CheckSelection(const TIntegerList& Selection, bool EmptyAllowed)
{
    TNoSelectedMode mode = nsmNone;
    if (Selection.Count() == 0 && !EmptyAllowed)
        mode = nsmNoSelect;
    else if (Selection.Count() > C_MaxSelectedClips)
        mode = nsmMax100;
    if (mode == nsmNone)
        return true;
    if (FDialogs.IsAvailable(mfdSelectionHint))
        RunDialog([this, mode] { return FDialogs.OpenSelectionHint(this, mode); }, rfaNever);
    return false;
}

void TfrmMainForm::DoImport()
{
    if (FDialogs.IsAvailable(mfdImport))
        RunDialog([this] { return FDialogs.OpenImport(this); }, rfaAlways);
}

void TfrmMainForm::DoRescan()
{
    if (FDialogs.IsAvailable(mfdRescan))
        RunDialog([this] { return FDialogs.OpenRescan(this); }, rfaAlways);
}

void TfrmMainForm::DoFlags()
{
    const TIntegerList selection = FControls.imggridPPTGrid->SelectItemList();
    if (!CheckSelection(selection, false))
        return;
    const TNV_CategoryInfo_XML* tree = FControlCenter.CategoryInfo_XML();
    // In the bin, or with no tree loaded, the level-1 classify dialog is used; elsewhere the flags
    // dialog opens with 0 as its second argument.
    if (tree == nullptr || FRefreshInfo.IsBin(*tree)) {
        if (FDialogs.IsAvailable(mfdLevel1Classify))
            RunDialog([this, &selection] { return FDialogs.OpenLevel1Classify(this, selection); }, rfaAlways);
    } else if (FDialogs.IsAvailable(mfdFlags)) {
        RunDialog([this, &selection] { return FDialogs.OpenFlags(this, 0, selection); }, rfaAlways);
    }
}

void TfrmMainForm::DoTags()
{
    const TNV_CategoryInfo_XML* tree = FControlCenter.CategoryInfo_XML();
    // Tags cannot be set in the bin; a hint is shown instead, and unlike the other handlers an
    // empty selection is allowed.
    if (tree == nullptr || FRefreshInfo.IsBin(*tree)) {
        if (FDialogs.IsAvailable(mfdCannotDoHint))
            RunDialog([this] { return FDialogs.OpenCannotDoHint(this); }, rfaNever);
        return;
    }
    const TIntegerList selection = FControls.imggridPPTGrid->SelectItemList();
    if (CheckSelection(selection, true) && FDialogs.IsAvailable(mfdTags))
        RunDialog([this, &selection] { return FDialogs.OpenTags(this, selection); }, rfaAlways);
}

void TfrmMainForm::DoStars(int CellIndex)
{
    const TNV_CategoryInfo_XML* tree = FControlCenter.CategoryInfo_XML();
    if (tree == nullptr || FRefreshInfo.IsBin(*tree)) {
        if (FDialogs.IsAvailable(mfdCannotDoHint))
            RunDialog([this] { return FDialogs.OpenCannotDoHint(this); }, rfaNever);
        return;
    }
    TNV_ImageGrids* grid = FControls.imggridPPTGrid;
    if (!grid->CheckIndex(CellIndex))
        return;
    // A press on the stars of a clip outside the selection rates that clip alone.
    const TIntegerList selection =
        grid->SelectItem(CellIndex) ? grid->SelectItemList() : TIntegerList{static_cast<std::int32_t>(CellIndex)};
    if (CheckSelection(selection, false) && FDialogs.IsAvailable(mfdStars))
        RunDialog([this, &selection] { return FDialogs.OpenStars(this, selection); }, rfaAlways);
}

void TfrmMainForm::DoExport()
{
    const TIntegerList selection = FControls.imggridPPTGrid->SelectItemList();
    if (CheckSelection(selection, false) && FDialogs.IsAvailable(mfdExport))
        RunDialog([this, &selection] { return FDialogs.OpenExport(this, selection); }, rfaNever);
}

void TfrmMainForm::DoClear()
{
    const TIntegerList selection = FControls.imggridPPTGrid->SelectItemList();
    if (CheckSelection(selection, false) && FDialogs.IsAvailable(mfdClear))
        RunDialog([this, &selection] { return FDialogs.OpenClear(this, selection); }, rfaAlways);
}

void TfrmMainForm::DoAbout()
{
    if (FDialogs.IsAvailable(mfdAbout))
        RunDialog([this] { return FDialogs.OpenAbout(this); }, rfaNever);
}

void TfrmMainForm::DoLevel2Filter(int Level2Index)
{
    if (FDialogs.IsAvailable(mfdLevel2Filter))
        RunDialog([this, Level2Index] { return FDialogs.OpenLevel2Filter(this, Level2Index); }, rfaOnOK);
}

void TfrmMainForm::ConnectRatingKeys()
{
    // Keys 0 to 5 on both the main row and the keypad, each writing its own level through
    // DoStarKeys.
    for (int level = 0; level <= 5; ++level) {
        const auto rate = [this, level] { DoStarKeys(level); };
        connect(new QShortcut(QKeySequence(Qt::Key_0 + level), this), &QShortcut::activated, this, rate);
        connect(new QShortcut(QKeySequence(Qt::KeypadModifier | (Qt::Key_0 + level)), this), &QShortcut::activated,
                this, rate);
    }
    connect(new QShortcut(QKeySequence::Undo, this), &QShortcut::activated, this, &TfrmMainForm::DoUndo);
}

void TfrmMainForm::DoStarKeys(int XingLevel)
{
    if (!FDialogs.IsAvailable(mfdStars))
        return;
    const TNV_CategoryInfo_XML* tree = FControlCenter.CategoryInfo_XML();
    if (tree == nullptr || FRefreshInfo.IsBin(*tree)) {
        if (FDialogs.IsAvailable(mfdCannotDoHint))
            RunDialog([this] { return FDialogs.OpenCannotDoHint(this); }, rfaNever);
        return;
    }
    // Rating hundreds of clips at once is what the keys are for: no limit of 100 here.
    const TIntegerList selection = FControls.imggridPPTGrid->SelectItemList();
    if (selection.Count() == 0) {
        // An empty selection only brings up the no-selection hint; there is no upper limit to
        // check.
        CheckSelection(selection, false);
        return;
    }
    RunDialog([this, &selection, XingLevel] { return FDialogs.OpenStarsWrite(this, selection, XingLevel); }, rfaAlways);
}

void TfrmMainForm::DoUndo()
{
    const TNV_PPTFile_Mgr* mgr = FControlCenter.PPTFileMgr();
    // Undo opens only when the seam offers it and the manager's undo log has something to take
    // back; otherwise the key does nothing.
    if (!FDialogs.IsAvailable(mfdUndo) || mgr == nullptr || !mgr->ClassificationUndo()->CanUndo())
        return;
    RunDialog([this] { return FDialogs.OpenUndo(this); }, rfaAlways);
}
