// TNV_ProgressMgr: the task stack and its single-precision arithmetic.
#include "common/NV_ProgressMgr.h"

#include <algorithm>
#include <cmath>
#include <limits>

TNV_ProgressMgr_Item* TNV_ProgressMgr::AddTask()
{
    FTaskList.push_back(std::make_unique<TNV_ProgressMgr_Item>());
    return FTaskList.back().get();
}

int TNV_ProgressMgr::IndexOf(const QUuid& Guid) const
{
    for (size_t i = 0; i < FTaskList.size(); ++i)
        if (FTaskList[i]->Guid() == Guid)
            return static_cast<int>(i);
    return -1;
}

void TNV_ProgressMgr::DeleteTask(const QUuid& Guid)
{
    const int index = IndexOf(Guid);
    if (index >= 0)
        FTaskList.erase(FTaskList.begin() + index);
}

void TNV_ProgressMgr::Clear()
{
    FTaskList.clear();
}

TNV_ProgressMgr_Item* TNV_ProgressMgr::Items(int Index) const
{
    if (Index < 0 || Index >= Count())
        return nullptr;
    return FTaskList[static_cast<size_t>(Index)].get();
}

float TNV_ProgressMgr::Contribution(int Index) const
{
    const TNV_ProgressMgr_Item* task = Items(Index);
    if (task == nullptr || task->LenMaxMin() == 0)
        return 0.0f;
    return (static_cast<float>(task->Pos()) + Contribution(Index + 1)) / static_cast<float>(task->LenMaxMin()) *
           static_cast<float>(task->Step());
}

float TNV_ProgressMgr::Pos() const
{
    const TNV_ProgressMgr_Item* outer = Items(0);
    if (outer == nullptr)
        return 0.0f;
    return static_cast<float>(outer->Pos()) + static_cast<float>(outer->Step()) * Contribution(1);
}

float TNV_ProgressMgr::PosOfN() const
{
    const TNV_ProgressMgr_Item* outer = Items(0);
    if (outer == nullptr || outer->LenMaxMin() == 0)
        return 0.0f;
    return Pos() / static_cast<float>(outer->LenMaxMin());
}

TNV_ProgressMgr_Item* TNV_ProgressMgr::MakeGoBack(std::int32_t AMin, std::int32_t AMax)
{
    const float fraction = PosOfN();
    Clear();
    TNV_ProgressMgr_Item* task = AddTask();
    task->SetStep(1);
    task->SetMin(AMin);
    if (fraction != 0.0f) {
        const float max = static_cast<float>(AMax - AMin) / fraction + static_cast<float>(AMin);
        // A tiny fraction would overflow the range; clamp rather than wrap.
        const float limit = std::nextafter(static_cast<float>(std::numeric_limits<std::int32_t>::max()), 0.0f);
        task->SetMax(static_cast<std::int32_t>(std::trunc(std::clamp(max, -limit, limit))));
    } else {
        task->SetMax(AMin);
    }
    task->SetPos(AMax);
    return task;
}
