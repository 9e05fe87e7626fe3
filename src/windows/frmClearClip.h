// The clear dialog: removes the selected clips from the library (their packages
// go to the desktop's trash, their index rows are marked deleted) on the shared
// frame's worker; a stop brings back everything removed so far.
#pragma once

#include "common/IntegerList.h"
#include "windows/frmDialogBase.h"

#include <QPointer>

class TfrmClearClip;
class TNV_PPTFile_Mgr;

// Set while the clear dialog exists.
extern QPointer<TfrmClearClip> frmClearClip;

class TfrmClearClip : public TfrmDialogBase
{
    Q_OBJECT

public:
    // Selection lists rows of the index manager's current row list.
    TfrmClearClip(QWidget* owner, TNV_PPTFile_Mgr& Mgr, const TIntegerList& Selection);

    // Clears the selection; 1 OK, 2 cancel.
    static int OpenWindow(QWidget* owner, const TIntegerList& Selection);

protected:
    // Opens the trash in every step, also while the removal runs.
    void LinkClick() override;
};
