// The rescan dialog: reads the folder of the main window's current view (a
// category's folder or the awaiting-sorting folder) again and brings the index
// in line, on the shared frame's worker.
#pragma once

#include "windows/frmDialogBase.h"

#include <QPointer>

class TfrmUpdatePPTClipBin;
class TNV_PPTFile_Mgr;

// Set while the rescan dialog exists.
extern QPointer<TfrmUpdatePPTClipBin> frmUpdatePPTClipBin;

class TfrmUpdatePPTClipBin : public TfrmDialogBase
{
    Q_OBJECT

public:
    // Level1Index is the folder read again: 0..4 a category's, 5 the awaiting-sorting folder.
    TfrmUpdatePPTClipBin(QWidget* owner, TNV_PPTFile_Mgr& Mgr, int Level1Index);

    // Rescans the folder of the main window's current view; 1 OK, 2 cancel.
    static int OpenWindow(QWidget* owner);

    int Level1Index() const { return FLevel1Index; }

protected:
    void LinkClick() override;

private:
    int FLevel1Index;
};
