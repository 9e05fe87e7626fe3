// One run of a long operation on the progress manager, as every front end
// starts and ends it: an empty task stack and a normal bar at the start, no
// bar and no tasks at the end (also when the run ends by an error).
#pragma once

#include "platform/NV_Win7TaskBar_ProgressMgr.h"

class ProgressRun
{
public:
    explicit ProgressRun(TNV_Win7TaskBar_ProgressMgr& Manager);
    ~ProgressRun();
    ProgressRun(const ProgressRun&) = delete;
    ProgressRun& operator=(const ProgressRun&) = delete;

    // Shown while a stopped run winds down.
    void Paused();

private:
    TNV_Win7TaskBar_ProgressMgr& FManager;
};
