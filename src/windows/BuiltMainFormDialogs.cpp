// BuiltMainFormDialogs: each built dialog opened through its own OpenWindow.
#include "windows/BuiltMainFormDialogs.h"

#include "windows/frmAbout.h"
#include "windows/frmCannotDoHint.h"
#include "windows/frmClearClip.h"
#include "windows/frmExportPPT.h"
#include "windows/frmGridNoSelected.h"
#include "windows/frmImportPPT.h"
#include "windows/frmMainForm.h"
#include "windows/frmUpdatePPTClipBin.h"

bool BuiltMainFormDialogs::IsAvailable(TMainFormDialog Dialog) const
{
    if (Dialog == mfdImport)
        return true;
    if (Dialog == mfdRescan || Dialog == mfdExport || Dialog == mfdClear)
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
    auto* form = qobject_cast<TfrmMainForm*>(Owner);
    return TfrmImportPPT::OpenWindow(Owner, form != nullptr ? &form->RefreshInfo() : nullptr);
}
