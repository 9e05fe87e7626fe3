// Enumerations, message codes and the press record shared by the two grids.
#pragma once

#include <QPoint>
#include <Qt>
#include <cstdint>

enum TNV_CellType { nvgtNone = 0, nvgtThumbnailXing = 1, nvgtText = 2 };
enum TNV_ScrollSlider_State { nvsssNone = 0, nvsssNormal = 1, nvsssEnter = 2, nvsssDown = 3, nvsssDisabled = 4 };
enum TNV_MouseState { nvmsNone = 0, nvmsLDown = 1, nvmsLUp = 2, nvmsMove = 3 };

// The modifiers held with a pointer or key message.
using TShiftState = Qt::KeyboardModifiers;

// Pointer and key message codes carried by the handlers and the events.
constexpr int C_Msg_MouseMove = 512;
constexpr int C_Msg_LButtonDown = 513;
constexpr int C_Msg_LButtonUp = 514;
constexpr int C_Msg_LButtonDblClk = 515;
constexpr int C_Msg_MouseEnter = 45075;
constexpr int C_Msg_MouseLeave = 45076;
constexpr int C_Msg_KeyDown = 256;
constexpr int C_Msg_KeyUp = 257;

// One notch of the wheel, towards the user when negative.
constexpr int C_WheelNotch = 120;

struct TNV_MouseDownMoveTag
{
    bool IsDown = false;
    TShiftState Shift;
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t N1 = 0;
    std::int32_t N2 = 0;
    QPoint Pt1;
    TNV_MouseState MouseState = nvmsNone;

    void SetIsDown(bool Value) { IsDown = Value; }
};

// Exactly one of Ctrl and Shift; both together count as none.
inline bool IsOneModifier(TShiftState shift)
{
    return shift.testFlag(Qt::ControlModifier) != shift.testFlag(Qt::ShiftModifier);
}
