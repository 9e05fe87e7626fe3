// TNV_ProgressMgr_Item: clamped stepping within the task's range.
#include "common/NV_ProgressMgr_Item.h"

#include <algorithm>

TNV_ProgressMgr_Item::TNV_ProgressMgr_Item()
{
    // A new task gets a fresh GUID and the defaults through Empty.
    Empty();
}

void TNV_ProgressMgr_Item::Empty()
{
    FGuid = QUuid::createUuid();
    FStep = 1;
    FMin = 0;
    FMax = 100;
    FPos = 0;
}

void TNV_ProgressMgr_Item::SetPos(std::int32_t Value)
{
    // Max below Min (a misconfigured task) pins the position to Min.
    FPos = std::max(FMin, std::min(Value, FMax));
}

void TNV_ProgressMgr_Item::GoStep()
{
    // The sum is done in 64 bits so it cannot wrap. An overshoot lands on Max. Example: range
    // 0..100, Step 30, Pos 90 gives 120, so Pos becomes 100.
    const std::int64_t next = std::int64_t{FPos} + FStep;
    if (next > FMax)
        Finish();
    else
        FPos = static_cast<std::int32_t>(next);
}

void TNV_ProgressMgr_Item::GoBackStep()
{
    // The same in reverse: an undershoot lands on Min.
    const std::int64_t next = std::int64_t{FPos} - FStep;
    if (next < FMin)
        Init();
    else
        FPos = static_cast<std::int32_t>(next);
}

float TNV_ProgressMgr_Item::PosOfN() const
{
    // FPos is divided as it stands, not offset by Min.
    const std::int64_t length = LenMaxMin();
    return length == 0 ? 0.0f : static_cast<float>(FPos) / static_cast<float>(length);
}
