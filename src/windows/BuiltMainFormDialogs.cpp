// BuiltMainFormDialogs: each built dialog opened through its own OpenWindow.
#include "windows/BuiltMainFormDialogs.h"

#include "windows/frmAbout.h"
#include "windows/frmCannotDoHint.h"
#include "windows/frmGridNoSelected.h"
#include "windows/frmImportPPT.h"
#include "windows/frmMainForm.h"

bool BuiltMainFormDialogs::IsAvailable(TMainFormDialog Dialog) const
{
    if (Dialog == mfdImport)
        return true;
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

int BuiltMainFormDialogs::OpenImport(QWidget* Owner)
{
    auto* form = qobject_cast<TfrmMainForm*>(Owner);
    return TfrmImportPPT::OpenWindow(Owner, form != nullptr ? &form->RefreshInfo() : nullptr);
}
