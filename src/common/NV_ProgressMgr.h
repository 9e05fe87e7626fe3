// The stack of nested progress tasks of a long operation and the overall
// position it folds them into. Index 0 is the outermost task; each later task
// runs inside one step of the task before it.
#pragma once

#include "common/NV_ProgressMgr_Item.h"

#include <QUuid>
#include <memory>
#include <vector>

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
    void Clear();
    TNV_ProgressMgr_Item* Items(int Index) const;
    int Count() const { return static_cast<int>(FTaskList.size()); }

    // Overall position in units of the outermost task's steps.
    float Pos() const;
    float PosOfN() const;
    int PosOf100() const { return static_cast<int>(PosOfN() * 100.0f); }

    // Replaces the stack with one task that counts back from the current
    // overall fraction, so that undoing AMax units walks the bar back to zero.
    TNV_ProgressMgr_Item* MakeGoBack(std::int32_t AMin, std::int32_t AMax);

private:
    float Contribution(int Index) const;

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
