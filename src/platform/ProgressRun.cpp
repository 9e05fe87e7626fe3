// ProgressRun: the opening and closing calls of a run.
#include "platform/ProgressRun.h"

ProgressRun::ProgressRun(TNV_Win7TaskBar_ProgressMgr& Manager) : FManager(Manager)
{
    FManager.Clear();
    FManager.NoProgress();
    FManager.SetState(ProgressStates({nvwpbsNormal}));
}

ProgressRun::~ProgressRun()
{
    FManager.Clear();
    FManager.NoProgress();
}

void ProgressRun::Paused()
{
    FManager.SetState(ProgressStates({nvwpbsPaused}));
}
