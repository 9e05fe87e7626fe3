// One task of the progress stack: a counter with a range and a step.
#pragma once

#include <QUuid>
#include <cstdint>

class TNV_ProgressMgr_Item
{
public:
    TNV_ProgressMgr_Item();

    // New GUID, Step 1, range 0..100, position 0.
    void Empty();
    void Init() { FPos = FMin; }
    void Finish() { FPos = FMax; }
    void GoStep();
    void GoBackStep();

    const QUuid& Guid() const { return FGuid; }
    std::int32_t Step() const { return FStep; }
    std::int32_t Min() const { return FMin; }
    std::int32_t Max() const { return FMax; }
    std::int32_t Pos() const { return FPos; }
    void SetStep(std::int32_t Value) { FStep = Value; }
    void SetMin(std::int32_t Value) { FMin = Value; }
    void SetMax(std::int32_t Value) { FMax = Value; }
    // Clamped to Min..Max.
    void SetPos(std::int32_t Value);

    std::int64_t LenMaxMin() const { return std::int64_t{FMax} - FMin; }
    float PosOfN() const;
    int PosOf100() const { return static_cast<int>(PosOfN() * 100.0f); }

private:
    QUuid FGuid;
    std::int32_t FStep = 1;
    std::int32_t FMin = 0;
    std::int32_t FMax = 100;
    std::int32_t FPos = 0;
};
