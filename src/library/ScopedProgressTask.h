// One level of a long operation's progress: adds its task to the process-wide
// progress manager, steps it, and removes it by GUID when the level ends
// (also when it ends by an error). Silent when there is no progress manager.
#pragma once

#include "common/NV_ProgressMgr.h"

class ScopedProgressTask
{
public:
    explicit ScopedProgressTask(int steps);
    ~ScopedProgressTask();
    ScopedProgressTask(const ScopedProgressTask&) = delete;
    ScopedProgressTask& operator=(const ScopedProgressTask&) = delete;

    void Step();

    // Replaces the whole stack by a task counting `done` units back to zero
    // (a stopped operation undoing its work); BackStep walks it down. The
    // go-back task ends with this level, like its own task.
    void StartGoingBack(int done);
    void BackStep();

private:
    TNV_Progress_Item_Tag FTag;
    TNV_Progress_Item_Tag FBackTag;
};
