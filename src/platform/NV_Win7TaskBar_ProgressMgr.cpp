// TNV_Win7TaskBar_ProgressMgr: pushes the overall position to the taskbar and observers.
#include "platform/NV_Win7TaskBar_ProgressMgr.h"

#include <cmath>

// Stays null until the entry routine sets it; code that uses it must run after that.
TNV_Win7TaskBar_ProgressMgr* NVWin7TaskBarProgressMgr = nullptr;

TNV_Win7TaskBar_ProgressMgr::TNV_Win7TaskBar_ProgressMgr(std::unique_ptr<TaskbarProgress> taskbar)
    : FTaskbarList(std::move(taskbar))
{
    // With no taskbar object, or one that reports itself unavailable, the manager is silent toward
    // the taskbar, but SetState and Refresh still notify observers.
    FIsError = FTaskbarList == nullptr || !FTaskbarList->IsAvailable();
}

// Each member of the set adds its own flag. For example, ProgressStates({nvwpbsNormal,
// nvwpbsError}) sets bits 2 and 3 and gives Normal | Error, while an empty set or one holding only
// nvwpbsNoProgress gives NoProgress.
std::uint32_t TNV_Win7TaskBar_ProgressMgr::StateFlags(TNV_Win7TaskBar_ProgressBarStateSet set)
{
    std::uint32_t flags = TaskbarProgress::NoProgress;
    if (set & ProgressStates({nvwpbsIndeterminate}))
        flags |= TaskbarProgress::Indeterminate;
    if (set & ProgressStates({nvwpbsNormal}))
        flags |= TaskbarProgress::Normal;
    if (set & ProgressStates({nvwpbsError}))
        flags |= TaskbarProgress::Error;
    if (set & ProgressStates({nvwpbsPaused}))
        flags |= TaskbarProgress::Paused;
    return flags;
}

void TNV_Win7TaskBar_ProgressMgr::SetState(TNV_Win7TaskBar_ProgressBarStateSet ProgressBarState)
{
    // Stored before notifying, so each later Refresh reports this state in its snapshot.
    FState = ProgressBarState;
    if (!FIsError)
        FTaskbarList->SetProgressState(StateFlags(ProgressBarState));
    ProgressSnapshot snapshot;
    snapshot.state = ProgressBarState;
    snapshot.hasTasks = Count() > 0;
    Notify(snapshot);
}

void TNV_Win7TaskBar_ProgressMgr::NoProgress()
{
    SetState(ProgressStates({nvwpbsNoProgress}));
}

void TNV_Win7TaskBar_ProgressMgr::Refresh()
{
    // One consistent reading of the stack, whichever thread asks.
    const TNV_ProgressFigures figures = Figures();
    // An empty stack sends nothing, so the taskbar and observers keep whatever they last showed.
    if (figures.count == 0)
        return;
    ProgressSnapshot snapshot;
    // Hundredths of an outermost step. With pos 2.375, outerMin 0 and outerLength 5, completed is
    // 237.5, which becomes 237 of a total of 500. A position below outerMin clamps to 0.
    const float completed = (figures.pos - static_cast<float>(figures.outerMin)) * 100.0f;
    snapshot.completed = completed > 0.0f ? static_cast<std::uint64_t>(std::trunc(completed)) : 0;
    snapshot.total = figures.outerLength > 0 ? static_cast<std::uint64_t>(figures.outerLength) * 100 : 0;
    snapshot.innerDone = figures.innerDone;
    snapshot.innerTotal = figures.innerLength;
    snapshot.state = FState;
    snapshot.hasTasks = true;
    if (!FIsError)
        FTaskbarList->SetProgressValue(snapshot.completed, snapshot.total);
    Notify(snapshot);
}

int TNV_Win7TaskBar_ProgressMgr::AddObserver(Observer observer)
{
    // The mutex guards both the list and the id counter, so ids stay unique across threads.
    QMutexLocker lock(&FObserverMutex);
    const int id = FNextObserverId++;
    FObservers.emplace_back(id, std::move(observer));
    return id;
}

void TNV_Win7TaskBar_ProgressMgr::RemoveObserver(int id)
{
    QMutexLocker lock(&FObserverMutex);
    // An id that was never issued, or was already removed, changes nothing.
    std::erase_if(FObservers, [id](const auto& entry) { return entry.first == id; });
}

void TNV_Win7TaskBar_ProgressMgr::Notify(const ProgressSnapshot& snapshot)
{
    // Observers run while the mutex is held, so an observer must not call AddObserver or
    // RemoveObserver.
    QMutexLocker lock(&FObserverMutex);
    for (const auto& [id, observer] : FObservers)
        observer(snapshot);
}
