// NoMainFormDialogs: the seam before any dialog module plugs in.
#include "windows/MainFormDialogs.h"

// False for every dialog, mfdStars included, so OpenStarsWrite counts as unavailable too.
bool NoMainFormDialogs::IsAvailable(TMainFormDialog) const
{
    return false;
}
// Each Open method returns C_ModalResult_Cancel without showing anything, so a caller that opens
// one anyway sees the same result as a user who cancelled.
int NoMainFormDialogs::OpenImport(QWidget*)
{
    return C_ModalResult_Cancel;
}
int NoMainFormDialogs::OpenLevel1Classify(QWidget*, const TIntegerList&)
{
    return C_ModalResult_Cancel;
}
int NoMainFormDialogs::OpenFlags(QWidget*, int, const TIntegerList&)
{
    return C_ModalResult_Cancel;
}
int NoMainFormDialogs::OpenTags(QWidget*, const TIntegerList&)
{
    return C_ModalResult_Cancel;
}
int NoMainFormDialogs::OpenStars(QWidget*, const TIntegerList&)
{
    return C_ModalResult_Cancel;
}
int NoMainFormDialogs::OpenLevel2Filter(QWidget*, int)
{
    return C_ModalResult_Cancel;
}
int NoMainFormDialogs::OpenRescan(QWidget*)
{
    return C_ModalResult_Cancel;
}
int NoMainFormDialogs::OpenExport(QWidget*, const TIntegerList&)
{
    return C_ModalResult_Cancel;
}
int NoMainFormDialogs::OpenClear(QWidget*, const TIntegerList&)
{
    return C_ModalResult_Cancel;
}
int NoMainFormDialogs::OpenAbout(QWidget*)
{
    return C_ModalResult_Cancel;
}
int NoMainFormDialogs::OpenSelectionHint(QWidget*, TNoSelectedMode)
{
    return C_ModalResult_Cancel;
}
int NoMainFormDialogs::OpenCannotDoHint(QWidget*)
{
    return C_ModalResult_Cancel;
}
int NoMainFormDialogs::OpenStarsWrite(QWidget*, const TIntegerList&, int)
{
    return C_ModalResult_Cancel;
}
// Cancel is also the result the interface gives when there is nothing to take back.
int NoMainFormDialogs::OpenUndo(QWidget*)
{
    return C_ModalResult_Cancel;
}
