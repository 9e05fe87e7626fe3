// The stack of nested progress tasks of a long operation and the overall
// position it folds them into. Index 0 is the outermost task; each later task
// runs inside one step of the task before it.
//
// The run's worker owns the tasks and is the only thread that changes them;
// other threads (a stop button's state change, a front end drawing the
// position) may read the stack at any moment, so the list itself is guarded.
#pragma once

#include "common/NV_ProgressMgr_Item.h"

#include <QUuid>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

// The position figures of the stack, read in one go.
struct TNV_ProgressFigures
{
    int count = 0;
    float pos = 0.0f;          // overall position, in outermost steps
    std::int32_t outerMin = 0; // the outermost task's range
    std::int64_t outerLength = 0;
    std::int64_t innerDone = 0; // the innermost task's steps done, of its length
    std::int64_t innerLength = 0;
};

class TNV_ProgressMgr
{
public:
    TNV_ProgressMgr() = default;
    virtual ~TNV_ProgressMgr() = default;
    TNV_ProgressMgr(const TNV_ProgressMgr&) = delete;
    TNV_ProgressMgr& operator=(const TNV_ProgressMgr&) = delete;

    TNV_ProgressMgr_Item* AddTask();
    int IndexOf(const QUuid& Guid) const;
    void DeleteTask(const QUuid& Guid);
    // Removes every task that runs inside the one with that GUID (all those
    // after it) and returns that task; null, and nothing removed, if absent.
    TNV_ProgressMgr_Item* DeleteTasksInside(const QUuid& Guid);
    void Clear();
    TNV_ProgressMgr_Item* Items(int Index) const;
    int Count() const;

    // Overall position in units of the outermost task's steps.
    float Pos() const;
    float PosOfN() const;
    int PosOf100() const { return static_cast<int>(PosOfN() * 100.0f); }
    TNV_ProgressFigures Figures() const;

    // Replaces the stack with one task that counts back from the current
    // overall fraction, so that undoing AMax units walks the bar back to zero.
    TNV_ProgressMgr_Item* MakeGoBack(std::int32_t AMin, std::int32_t AMax);

private:
    // The unguarded forms; callers hold FLock.
    TNV_ProgressMgr_Item* ItemAt(int Index) const;
    float Contribution(int Index) const;
    float PosOfLocked() const;
    float PosOfNLocked() const;

    mutable std::mutex FLock;
    std::vector<std::unique_ptr<TNV_ProgressMgr_Item>> FTaskList;
};

// What an operation keeps of the task it added, to delete it by GUID later:
// a task already gone through Clear is then simply not found.
struct TNV_Progress_Item_Tag
{
    TNV_ProgressMgr_Item* TI = nullptr; // not owned
    QUuid Guid;

    void Empty()
    {
        TI = nullptr;
        Guid = QUuid();
    }
    void SetGuid() { Guid = TI ? TI->Guid() : QUuid(); }
};
