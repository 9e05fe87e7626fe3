// BuiltMainFormDialogs: each built dialog opened through its own OpenWindow.
#include "windows/BuiltMainFormDialogs.h"

#include "windows/frmAbout.h"
#include "windows/frmCannotDoHint.h"
#include "windows/frmClearClip.h"
#include "windows/frmExportPPT.h"
#include "windows/frmGridNoSelected.h"
#include "windows/frmImportPPT.h"
#include "windows/frmLevel2Filter.h"
#include "windows/frmLevelXing.h"
#include "windows/frmMainForm.h"
#include "windows/frmSelectWriteComment.h"
#include "windows/frmUndoWrite.h"
#include "windows/frmUpdatePPTClipBin.h"
#include "windows/frmWriteFlags.h"
#include "windows/frmWriteLevel1Flags.h"

bool BuiltMainFormDialogs::IsAvailable(TMainFormDialog Dialog) const
{
    // Each test returns true for a dialog this class opens. A value that matches none of them
    // reaches the final comparison and yields false, which leaves it unavailable.
    if (Dialog == mfdImport)
        return true;
    if (Dialog == mfdRescan || Dialog == mfdExport || Dialog == mfdClear)
        return true;
    if (Dialog == mfdLevel1Classify || Dialog == mfdFlags)
        return true;
    // tags, stars, the level-2 filter and taking back their writes
    if (Dialog == mfdTags || Dialog == mfdStars || Dialog == mfdLevel2Filter || Dialog == mfdUndo)
        return true;
    return Dialog == mfdAbout || Dialog == mfdSelectionHint || Dialog == mfdCannotDoHint;
}

int BuiltMainFormDialogs::OpenAbout(QWidget* Owner)
{
    // Returns what TfrmAbout::OpenWindow returns. The same holds for every Open method here: each
    // hands off to one dialog class.
    return TfrmAbout::OpenWindow(Owner);
}

int BuiltMainFormDialogs::OpenSelectionHint(QWidget* Owner, TNoSelectedMode Mode)
{
    // The mode goes to NoSelectedMode rather than to OpenWindow, so it must be set before the
    // window is opened.
    NoSelectedMode = Mode;
    return TfrmGridNoSelected::OpenWindow(Owner);
}

int BuiltMainFormDialogs::OpenCannotDoHint(QWidget* Owner)
{
    return TfrmCannotDoHint::OpenWindow(Owner);
}

// Rescan likewise opens with only the owner.
int BuiltMainFormDialogs::OpenRescan(QWidget* Owner)
{
    return TfrmUpdatePPTClipBin::OpenWindow(Owner);
}

int BuiltMainFormDialogs::OpenExport(QWidget* Owner, const TIntegerList& Selection)
{
    return TfrmExportPPT::OpenWindow(Owner, Selection);
}

int BuiltMainFormDialogs::OpenClear(QWidget* Owner, const TIntegerList& Selection)
{
    return TfrmClearClip::OpenWindow(Owner, Selection);
}

int BuiltMainFormDialogs::OpenImport(QWidget* Owner)
{
    // qobject_cast yields nullptr when the owner is not the main form, so the import dialog then
    // gets no refresh information rather than a wrong pointer.
    auto* form = qobject_cast<TfrmMainForm*>(Owner);
    // The pointer refers into the main form, so it stays valid only while that form lives.
    return TfrmImportPPT::OpenWindow(Owner, form != nullptr ? &form->RefreshInfo() : nullptr);
}

int BuiltMainFormDialogs::OpenLevel1Classify(QWidget* Owner, const TIntegerList& Selection)
{
    return TfrmWriteLevel1Flags::OpenWindow(Owner, Selection);
}

// Flags and the level-2 filter both take Level2Index, passed on unchanged.
int BuiltMainFormDialogs::OpenFlags(QWidget* Owner, int Level2Index, const TIntegerList& Selection)
{
    return TfrmWriteFlags::OpenWindow(Owner, Level2Index, Selection);
}

int BuiltMainFormDialogs::OpenTags(QWidget* Owner, const TIntegerList& Selection)
{
    return TfrmSelectWriteComment::OpenWindow(Owner, Selection);
}

int BuiltMainFormDialogs::OpenStars(QWidget* Owner, const TIntegerList& Selection)
{
    return TfrmLevelXing::OpenWindow(Owner, Selection);
}

int BuiltMainFormDialogs::OpenLevel2Filter(QWidget* Owner, int Level2Index)
{
    return TfrmLevel2Filter::OpenWindow(Owner, Level2Index);
}

// Opens the same TfrmLevelXing as OpenStars, but passes XingLevel as well.
int BuiltMainFormDialogs::OpenStarsWrite(QWidget* Owner, const TIntegerList& Selection, int XingLevel)
{
    return TfrmLevelXing::OpenWindow(Owner, Selection, XingLevel);
}

int BuiltMainFormDialogs::OpenUndo(QWidget* Owner)
{
    // Undo needs no selection: TfrmUndoWrite gets only the owner.
    return TfrmUndoWrite::OpenWindow(Owner);
}
