// Taking back the last tag or star write (Ctrl+Z in the main window): the
// packages it changed get their earlier bytes back and their rows their
// earlier state, on the frame's worker with its busy picture and stop.
#pragma once

#include "windows/frmDialogBase.h"

#include <QPointer>

class TfrmUndoWrite;
class TNV_PPTFile_Mgr;

// Set while the dialog exists.
extern QPointer<TfrmUndoWrite> frmUndoWrite;

class TfrmUndoWrite : public TfrmDialogBase
{
    Q_OBJECT

public:
    TfrmUndoWrite(QWidget* owner, TNV_PPTFile_Mgr& Mgr);
    ~TfrmUndoWrite() override;

    // Nothing to take back: no dialog, the cancel result. 1 OK when packages came back.
    static int OpenWindow(QWidget* owner);

protected:
    void WorkDone(const TDialogWorkResult& Result) override;
    void GoClick() override;
    void showEvent(QShowEvent* event) override;

private:
    TNV_PPTFile_Mgr& FMgr;
    bool FStarted = false;
    // Raised by the stop button; read by the worker, which is joined before this goes.
    std::atomic<bool> FUndoStop{false};
};
