// BuiltMainFormDialogs: each built dialog opened through its own OpenWindow.
#include "windows/BuiltMainFormDialogs.h"

#include "windows/frmAbout.h"
#include "windows/frmCannotDoHint.h"
#include "windows/frmGridNoSelected.h"

bool BuiltMainFormDialogs::IsAvailable(TMainFormDialog Dialog) const
{
    return Dialog == mfdAbout || Dialog == mfdSelectionHint || Dialog == mfdCannotDoHint;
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
