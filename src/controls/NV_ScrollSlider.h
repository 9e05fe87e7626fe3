// The thin vertical slider of the grids: its look, the first shown row and the
// slider offset, the arithmetic between the two, and the hover and drag state.
#pragma once

#include "controls/NV_GridTypes.h"

#include <QMargins>
#include <QRect>
#include <cstdint>

struct TNV_LookXmlNode;

// What the owning control knows of its content, measured when it is asked.
struct TNV_ScrollGeometry
{
    int Width = 0;
    int Height = 0;
    // The height the slider stands for against the whole content.
    int ViewHeight = 0;
    int RowPitch = 0;
    // Rows beyond those shown at once.
    int ScrollRows = 0;
};

// How a row maps onto a slider offset and back: the thumbnail grid cuts the
// fraction off, the label grid rounds to the nearest (ties to even).
enum class TNV_ScrollRounding { Truncate, HalfEven };

// What a pointer message did to the slider, for the owner to act on.
struct TNV_ScrollMouseOutcome
{
    bool Handled = false;
    bool Repaint = false;
    // The message reached the slider's own handling (the owner may report it).
    bool Reached = false;
};

class TNV_ScrollSlider
{
public:
    TNV_ScrollSlider(TNV_ScrollRounding rounding, std::uint32_t initialColor);

    // Reads the width, least height, colours and margins of the slider from a look section.
    void LoadFromXML(const TNV_LookXmlNode& node, std::int32_t defaultWidth, std::int32_t defaultMinHeight,
                     std::uint32_t defaultColor);

    std::int32_t Width() const { return FWidth; }
    void SetWidth(std::int32_t Value) { FWidth = Value; }
    std::int32_t MinHeight() const { return FMinHeight; }
    void SetMinHeight(std::int32_t Value) { FMinHeight = Value; }
    const QMargins& Margins() const { return FMargins; }
    void SetMargins(const QMargins& Value) { FMargins = Value; }
    std::uint32_t ColorNormal() const { return FColorNormal; }
    std::uint32_t ColorEnter() const { return FColorEnter; }
    std::uint32_t ColorDown() const { return FColorDown; }
    void SetColors(std::uint32_t Normal, std::uint32_t Enter, std::uint32_t Down);
    // The colour of the current state, in the platform form.
    std::uint32_t CurrentColor() const;
    TNV_ScrollSlider_State State() const { return FState; }
    // True when the state changed (and the control needs drawing again).
    bool SetState(TNV_ScrollSlider_State Value);
    TNV_MouseDownMoveTag& Drag() { return FDrag; }
    const TNV_MouseDownMoveTag& Drag() const { return FDrag; }

    // The strip at the right edge the slider runs in, margins included.
    int StripWidth() const { return FWidth + FMargins.left() + FMargins.right(); }
    int TrackHeight(const TNV_ScrollGeometry& Geometry) const;
    QRect ScrollRect(const TNV_ScrollGeometry& Geometry, bool IsGlobal) const;
    int SliderHeight(const TNV_ScrollGeometry& Geometry) const;
    int RowToPos(const TNV_ScrollGeometry& Geometry, int Scroll_Y) const;
    int PosToRow(const TNV_ScrollGeometry& Geometry, int Scroll_YPos) const;
    std::int32_t ScrollY() const { return FScrollY; }
    void SetScrollY(const TNV_ScrollGeometry& Geometry, std::int32_t Value);
    std::int32_t ScrollYPos() const { return FScrollYPos; }
    void SetScrollYPos(const TNV_ScrollGeometry& Geometry, std::int32_t Value);
    // The slider; at its offset when asked, which first brings the row back in range.
    QRect SliderRect(const TNV_ScrollGeometry& Geometry, bool IsScrollYPos);
    // Moves by whole rows; true when the first shown row changed.
    bool ScrollBy(const TNV_ScrollGeometry& Geometry, int Rows);
    // Each whole notch of the wheel moves one row, fractions of a notch adding up across
    // calls; true when the first shown row changed.
    bool Wheel(const TNV_ScrollGeometry& Geometry, int WheelDelta);
    // Up and Down move one row; true when the first shown row changed.
    bool Key(const TNV_ScrollGeometry& Geometry, int Key);
    // Hover, press, drag and release of the slider.
    TNV_ScrollMouseOutcome MouseEvent(const TNV_ScrollGeometry& Geometry, int Msg, int X, int Y, TShiftState Shift);

private:
    int Scale(int Value, int Numerator, int Denominator) const;

    TNV_ScrollRounding FRounding;
    std::int32_t FWidth = 0;
    std::int32_t FMinHeight = 0;
    QMargins FMargins;
    std::int32_t FScrollY = 0;
    std::int32_t FScrollYPos = 0;
    std::uint32_t FColorNormal;
    std::uint32_t FColorEnter;
    std::uint32_t FColorDown;
    TNV_ScrollSlider_State FState = nvsssNormal;
    TNV_MouseDownMoveTag FDrag;
    // The part of the wheel's travel short of a whole notch, carried to the next turn.
    int FWheelRemainder = 0;
};
