// The process-wide progress manager: the task stack of TNV_ProgressMgr whose
// overall position is pushed to the taskbar button and to any front end that
// observes it (the command-line tool draws it as a progress line).
#pragma once

#include "common/NV_ProgressMgr.h"
#include "platform/TaskbarProgress.h"

#include <QMutex>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

enum TNV_Win7TaskBar_ProgressBarState : std::uint8_t {
    nvwpbsNoProgress,
    nvwpbsIndeterminate,
    nvwpbsNormal,
    nvwpbsError,
    nvwpbsPaused,
};

// A set of states, bit n for the n-th state.
using TNV_Win7TaskBar_ProgressBarStateSet = std::uint8_t;

constexpr TNV_Win7TaskBar_ProgressBarStateSet
ProgressStates(std::initializer_list<TNV_Win7TaskBar_ProgressBarState> states)
{
    TNV_Win7TaskBar_ProgressBarStateSet set = 0;
    for (const auto state : states)
        set = static_cast<TNV_Win7TaskBar_ProgressBarStateSet>(set | (1u << state));
    return set;
}

// What an observer is told at each Refresh and state change.
struct ProgressSnapshot
{
    std::uint64_t completed = 0; // hundredths of an outermost step
    std::uint64_t total = 0;
    std::int64_t innerDone = 0; // the innermost task: steps done, of its length
    std::int64_t innerTotal = 0;
    TNV_Win7TaskBar_ProgressBarStateSet state = 0;
    bool hasTasks = false;
};

class TNV_Win7TaskBar_ProgressMgr : public TNV_ProgressMgr
{
public:
    using Observer = std::function<void(const ProgressSnapshot&)>;

    // Uses the platform's taskbar facility (none gives a silent manager).
    explicit TNV_Win7TaskBar_ProgressMgr(std::unique_ptr<TaskbarProgress> taskbar);

    bool IsError() const { return FIsError; }
    void SetState(TNV_Win7TaskBar_ProgressBarStateSet ProgressBarState);
    void NoProgress();
    void Refresh();

    // Observers run on the thread that calls Refresh or SetState.
    int AddObserver(Observer observer);
    void RemoveObserver(int id);

    // The taskbar flags of a set of states.
    static std::uint32_t StateFlags(TNV_Win7TaskBar_ProgressBarStateSet set);

private:
    void Notify(const ProgressSnapshot& snapshot);

    std::unique_ptr<TaskbarProgress> FTaskbarList;
    bool FIsError = true;
    // Set by the stop button on the UI thread while the worker refreshes.
    std::atomic<TNV_Win7TaskBar_ProgressBarStateSet> FState{0};
    QMutex FObserverMutex;
    std::vector<std::pair<int, Observer>> FObservers;
    int FNextObserverId = 1;
};

// The global instance; the entry routine owns it and sets this pointer at start-up.
extern TNV_Win7TaskBar_ProgressMgr* NVWin7TaskBarProgressMgr;
