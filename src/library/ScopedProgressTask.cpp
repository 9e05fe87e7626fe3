// ScopedProgressTask over NVWin7TaskBarProgressMgr; tasks are found by GUID
// each time, since a go-back replaces the whole stack.
#include "library/ScopedProgressTask.h"

#include "platform/NV_Win7TaskBar_ProgressMgr.h"

namespace {

TNV_ProgressMgr_Item* find(const TNV_Progress_Item_Tag& tag)
{
    if (NVWin7TaskBarProgressMgr == nullptr || tag.Guid.isNull())
        return nullptr;
    return NVWin7TaskBarProgressMgr->Items(NVWin7TaskBarProgressMgr->IndexOf(tag.Guid));
}

void remove(const TNV_Progress_Item_Tag& tag)
{
    if (NVWin7TaskBarProgressMgr != nullptr && !tag.Guid.isNull())
        NVWin7TaskBarProgressMgr->DeleteTask(tag.Guid);
}

} // namespace

ScopedProgressTask::ScopedProgressTask(int steps)
{
    if (NVWin7TaskBarProgressMgr == nullptr)
        return;
    FTag.TI = NVWin7TaskBarProgressMgr->AddTask();
    FTag.SetGuid();
    if (FTag.TI == nullptr)
        return;
    FTag.TI->SetMin(0);
    FTag.TI->SetMax(steps);
    FTag.TI->SetPos(0);
    NVWin7TaskBarProgressMgr->Refresh();
}

ScopedProgressTask::~ScopedProgressTask()
{
    remove(FBackTag);
    remove(FTag);
}

void ScopedProgressTask::Step()
{
    if (NVWin7TaskBarProgressMgr == nullptr || FTag.Guid.isNull())
        return;
    // The step ends whatever ran inside it: a sub-task still on the stack
    // would add its full length on top of the finished step.
    if (TNV_ProgressMgr_Item* task = NVWin7TaskBarProgressMgr->DeleteTasksInside(FTag.Guid)) {
        task->GoStep();
        NVWin7TaskBarProgressMgr->Refresh();
    }
}

void ScopedProgressTask::StartGoingBack(int done)
{
    if (NVWin7TaskBarProgressMgr == nullptr)
        return;
    FBackTag.TI = NVWin7TaskBarProgressMgr->MakeGoBack(0, done);
    FBackTag.SetGuid();
    NVWin7TaskBarProgressMgr->Refresh();
}

void ScopedProgressTask::BackStep()
{
    if (TNV_ProgressMgr_Item* task = find(FBackTag)) {
        task->GoBackStep();
        NVWin7TaskBarProgressMgr->Refresh();
    }
}
