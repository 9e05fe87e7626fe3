// BuiltMainFormDialogs: each built dialog opened through its own OpenWindow.
#include "windows/BuiltMainFormDialogs.h"

#include "windows/frmAbout.h"
#include "windows/frmCannotDoHint.h"
#include "windows/frmGridNoSelected.h"
#include "windows/frmWriteFlags.h"
#include "windows/frmWriteLevel1Flags.h"

bool BuiltMainFormDialogs::IsAvailable(TMainFormDialog Dialog) const
{
    return Dialog == mfdAbout || Dialog == mfdSelectionHint || Dialog == mfdCannotDoHint ||
           Dialog == mfdLevel1Classify || Dialog == mfdFlags;
}

int BuiltMainFormDialogs::OpenAbout(QWidget* Owner)
{
    return TfrmAbout::OpenWindow(Owner);
}

int BuiltMainFormDialogs::OpenSelectionHint(QWidget* Owner, TNoSelectedMode Mode)
{
    NoSelectedMode = Mode;
    return TfrmGridNoSelected::OpenWindow(Owner);
}

int BuiltMainFormDialogs::OpenCannotDoHint(QWidget* Owner)
{
    return TfrmCannotDoHint::OpenWindow(Owner);
}

int BuiltMainFormDialogs::OpenLevel1Classify(QWidget* Owner, const TIntegerList& Selection)
{
    return TfrmWriteLevel1Flags::OpenWindow(Owner, Selection);
}

int BuiltMainFormDialogs::OpenFlags(QWidget* Owner, int Level2Index, const TIntegerList& Selection)
{
    return TfrmWriteFlags::OpenWindow(Owner, Level2Index, Selection);
}
