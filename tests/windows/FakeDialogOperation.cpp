// FakeDialogOperation: a slow, stoppable, optionally failing operation.
#include "windows/FakeDialogOperation.h"

#include "platform/NV_Win7TaskBar_ProgressMgr.h"

#include <QThread>
#include <stdexcept>

TDialogWork FakeDialogOperation::Work()
{
    return [this](const TDialogWorkContext& context) {
        ++Runs;
        Started = true;
        // A task on the taskbar progress that the operation leaves behind, as one that
        // ends by an error would.
        if (NVWin7TaskBarProgressMgr != nullptr) {
            TNV_ProgressMgr_Item* task = NVWin7TaskBarProgressMgr->AddTask();
            task->SetMin(0);
            task->SetMax(10);
            task->SetPos(3);
            NVWin7TaskBarProgressMgr->Refresh();
        }
        while (!Release.load() && !LibraryStop.load())
            QThread::msleep(2);
        TDialogWorkResult result = Result;
        if (LibraryStop.load() && !Release.load())
            result = {TDialogOutcome::StoppedUndone, 0, Result.Asked};
        if (BeforeReturn)
            BeforeReturn(context);
        Returned = true;
        if (Throws)
            throw std::runtime_error("the package is locked");
        return result;
    };
}
