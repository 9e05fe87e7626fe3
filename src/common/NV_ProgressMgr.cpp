// TNV_ProgressMgr: the task stack and its single-precision arithmetic.
#include "common/NV_ProgressMgr.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Appends the new task at the innermost end of the stack. The list owns it through unique_ptr, so
// the returned pointer stays valid while the task is in the list, even when the vector grows.
TNV_ProgressMgr_Item* TNV_ProgressMgr::AddTask()
{
    std::lock_guard lock(FLock);
    FTaskList.push_back(std::make_unique<TNV_ProgressMgr_Item>());
    return FTaskList.back().get();
}

int TNV_ProgressMgr::IndexOf(const QUuid& Guid) const
{
    std::lock_guard lock(FLock);
    for (size_t i = 0; i < FTaskList.size(); ++i)
        if (FTaskList[i]->Guid() == Guid)
            return static_cast<int>(i);
    return -1;
}

void TNV_ProgressMgr::DeleteTask(const QUuid& Guid)
{
    std::unique_ptr<TNV_ProgressMgr_Item> removed; // freed outside the lock
    // The guard is made after removed, so it is destroyed first. FLock is therefore released
    // before the task's destructor runs.
    std::lock_guard lock(FLock);
    const auto found =
        std::find_if(FTaskList.begin(), FTaskList.end(), [&Guid](const auto& task) { return task->Guid() == Guid; });
    if (found != FTaskList.end()) {
        removed = std::move(*found);
        FTaskList.erase(found);
    }
}

TNV_ProgressMgr_Item* TNV_ProgressMgr::DeleteTasksInside(const QUuid& Guid)
{
    std::vector<std::unique_ptr<TNV_ProgressMgr_Item>> removed; // freed outside the lock
    std::lock_guard lock(FLock);
    const auto found =
        std::find_if(FTaskList.begin(), FTaskList.end(), [&Guid](const auto& task) { return task->Guid() == Guid; });
    if (found == FTaskList.end())
        return nullptr;
    // Everything after the found task is nested inside it. The tail is moved into removed first,
    // and only then erased from the list.
    removed.assign(std::make_move_iterator(found + 1), std::make_move_iterator(FTaskList.end()));
    FTaskList.erase(found + 1, FTaskList.end());
    // Erasing only after found leaves that iterator valid. The returned task stays owned by the
    // list.
    return found->get();
}

void TNV_ProgressMgr::Clear()
{
    std::lock_guard lock(FLock);
    FTaskList.clear();
}

TNV_ProgressMgr_Item* TNV_ProgressMgr::Items(int Index) const
{
    std::lock_guard lock(FLock);
    return ItemAt(Index);
}

int TNV_ProgressMgr::Count() const
{
    std::lock_guard lock(FLock);
    return static_cast<int>(FTaskList.size());
}

TNV_ProgressMgr_Item* TNV_ProgressMgr::ItemAt(int Index) const
{
    if (Index < 0 || Index >= static_cast<int>(FTaskList.size()))
        return nullptr;
    return FTaskList[static_cast<size_t>(Index)].get();
}

// Recursive: this is the fraction of the task at Index that is done, including its inner tasks'
// partial progress, scaled by its Step. Pos is taken as it stands, not offset by Min. Example:
// range 0..10, Pos 4, Step 2, no inner task gives (4+0)/10*2 = 0.8. A zero-length task contributes
// nothing and hides any task inside it.
float TNV_ProgressMgr::Contribution(int Index) const
{
    const TNV_ProgressMgr_Item* task = ItemAt(Index);
    if (task == nullptr || task->LenMaxMin() == 0)
        return 0.0f;
    return (static_cast<float>(task->Pos()) + Contribution(Index + 1)) / static_cast<float>(task->LenMaxMin()) *
           static_cast<float>(task->Step());
}

// Example: outer Pos 3, Step 1, with one inner task 0..10 at Pos 5, Step 1, gives 3 + 1*0.5 = 3.5.
float TNV_ProgressMgr::PosOfLocked() const
{
    const TNV_ProgressMgr_Item* outer = ItemAt(0);
    if (outer == nullptr)
        return 0.0f;
    return static_cast<float>(outer->Pos()) + static_cast<float>(outer->Step()) * Contribution(1);
}

// Continuing that example with an outer range of 0..10, 3.5/10 gives 0.35.
float TNV_ProgressMgr::PosOfNLocked() const
{
    const TNV_ProgressMgr_Item* outer = ItemAt(0);
    if (outer == nullptr || outer->LenMaxMin() == 0)
        return 0.0f;
    return PosOfLocked() / static_cast<float>(outer->LenMaxMin());
}

float TNV_ProgressMgr::Pos() const
{
    std::lock_guard lock(FLock);
    return PosOfLocked();
}

float TNV_ProgressMgr::PosOfN() const
{
    std::lock_guard lock(FLock);
    return PosOfNLocked();
}

TNV_ProgressFigures TNV_ProgressMgr::Figures() const
{
    std::lock_guard lock(FLock);
    TNV_ProgressFigures figures;
    figures.count = static_cast<int>(FTaskList.size());
    if (figures.count == 0)
        return figures;
    const TNV_ProgressMgr_Item& outer = *FTaskList.front();
    const TNV_ProgressMgr_Item& inner = *FTaskList.back();
    figures.pos = PosOfLocked();
    figures.outerMin = outer.Min();
    figures.outerLength = outer.LenMaxMin();
    figures.innerDone = std::int64_t{inner.Pos()} - inner.Min();
    figures.innerLength = inner.LenMaxMin();
    return figures;
}

TNV_ProgressMgr_Item* TNV_ProgressMgr::MakeGoBack(std::int32_t AMin, std::int32_t AMax)
{
    std::lock_guard lock(FLock);
    // Read before the clear below, because the old stack is gone once it runs.
    const float fraction = PosOfNLocked();
    FTaskList.clear();
    FTaskList.push_back(std::make_unique<TNV_ProgressMgr_Item>());
    TNV_ProgressMgr_Item* task = FTaskList.back().get();
    task->SetStep(1);
    task->SetMin(AMin);
    if (fraction != 0.0f) {
        // Max is chosen so that Pos AMax in Min..Max shows the old fraction. Example: fraction
        // 0.5, AMin 0, AMax 40 gives Max 80, and 40/80 = 0.5.
        const float max = static_cast<float>(AMax - AMin) / fraction + static_cast<float>(AMin);
        // A tiny fraction would overflow the range; clamp rather than wrap.
        const float limit = std::nextafter(static_cast<float>(std::numeric_limits<std::int32_t>::max()), 0.0f);
        // INT32_MAX as a float rounds up to 2^31, which does not fit in int32. One step toward
        // zero gives the largest float that converts.
        task->SetMax(static_cast<std::int32_t>(std::trunc(std::clamp(max, -limit, limit))));
    } else {
        task->SetMax(AMin);
    }
    // Set after Min and Max, because SetPos clamps to the range in force. With fraction 0 the
    // range is empty and the position lands on AMin.
    task->SetPos(AMax);
    return task;
}
