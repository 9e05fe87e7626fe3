// The slider arithmetic of the grids to the pixel, and its hover, press and drag.
#include "controls/NV_ScrollSlider.h"

#include "controls/NV_Color.h"
#include "controls/NV_LookXml.h"

#include <QtGlobal>
#include <cmath>

// All three states share the initial colour until a look sets them.
TNV_ScrollSlider::TNV_ScrollSlider(TNV_ScrollRounding rounding, std::uint32_t initialColor)
    : FRounding(rounding), FColorNormal(initialColor), FColorEnter(initialColor), FColorDown(initialColor)
{
}

// Each value falls back to the given default; the margins fall back to 2 on every side.
void TNV_ScrollSlider::LoadFromXML(const TNV_LookXmlNode& node, std::int32_t defaultWidth,
                                   std::int32_t defaultMinHeight, std::uint32_t defaultColor)
{
    FWidth = node.ReadInteger(QStringLiteral("ScrollWidth"), defaultWidth);
    FMinHeight = node.ReadInteger(QStringLiteral("ScrollMinHeight"), defaultMinHeight);
    SetColors(node.ReadColor(QStringLiteral("ScrollSliderColorNormal"), defaultColor),
              node.ReadColor(QStringLiteral("ScrollSliderColorEnter"), defaultColor),
              node.ReadColor(QStringLiteral("ScrollSliderColorDown"), defaultColor));
    FMargins = node.ReadMargins(QStringLiteral("ScrollMargins"));
}

void TNV_ScrollSlider::SetColors(std::uint32_t Normal, std::uint32_t Enter, std::uint32_t Down)
{
    FColorNormal = NV_Color::ResolvePlatformColor(Normal);
    FColorEnter = NV_Color::ResolvePlatformColor(Enter);
    FColorDown = NV_Color::ResolvePlatformColor(Down);
}

// Drag and hover colours override the normal one.
std::uint32_t TNV_ScrollSlider::CurrentColor() const
{
    if (FState == nvsssEnter)
        return FColorEnter;
    return FState == nvsssDown ? FColorDown : FColorNormal;
}

// The return value lets callers repaint only when the state changed.
bool TNV_ScrollSlider::SetState(TNV_ScrollSlider_State Value)
{
    if (FState == Value)
        return false;
    FState = Value;
    return true;
}

// The track is the control height minus the slider's top and bottom margins.
int TNV_ScrollSlider::TrackHeight(const TNV_ScrollGeometry& Geometry) const
{
    return Geometry.Height - FMargins.top() - FMargins.bottom();
}

// Global is the whole strip on the right used for layout and hit areas. Otherwise it is the track,
// FWidth wide, between the top and bottom margins.
QRect TNV_ScrollSlider::ScrollRect(const TNV_ScrollGeometry& Geometry, bool IsGlobal) const
{
    if (IsGlobal)
        return QRect(Geometry.Width - StripWidth(), 0, StripWidth(), Geometry.Height);
    return QRect(Geometry.Width - FWidth, FMargins.top(), FWidth, TrackHeight(Geometry));
}

// Proportional height: track × view / (view + pitch × scroll rows), truncated. For example, track
// 96, view 100, pitch 20 and 3 rows give 96×100/160 = 60. The cap to the track comes before the
// minimum, so the minimum wins.
int TNV_ScrollSlider::SliderHeight(const TNV_ScrollGeometry& Geometry) const
{
    const int trackH = TrackHeight(Geometry);
    const int viewH = Geometry.ViewHeight;
    const double denominator =
        static_cast<double>(viewH) + static_cast<double>(Geometry.RowPitch) * Geometry.ScrollRows;
    int h = 0;
    if (denominator != 0)
        h = static_cast<int>(std::trunc(static_cast<double>(trackH) * viewH / denominator));
    h = qMin(h, trackH);
    return qMax(h, FMinHeight);
}

// Half-even uses nearbyint under the default rounding mode, so 7.5 gives 8 and 2.5 gives 2. The
// other mode truncates with a 64-bit product, so 7.5 gives 7.
int TNV_ScrollSlider::Scale(int Value, int Numerator, int Denominator) const
{
    if (FRounding == TNV_ScrollRounding::HalfEven)
        return static_cast<int>(std::nearbyint(static_cast<double>(Value) * Numerator / Denominator));
    return static_cast<int>(static_cast<qint64>(Value) * Numerator / Denominator);
}

// Maps a row to the slider's pixel offset over the free space. With track 96 and slider 60 the
// free space is 36, so row 1 of 3 sits at 12.
int TNV_ScrollSlider::RowToPos(const TNV_ScrollGeometry& Geometry, int Scroll_Y) const
{
    const int rows = Geometry.ScrollRows;
    if (rows == 0)
        return 0;
    return Scale(Scroll_Y, TrackHeight(Geometry) - SliderHeight(Geometry), rows);
}

// The inverse mapping; zero free space gives row 0 rather than dividing by zero.
int TNV_ScrollSlider::PosToRow(const TNV_ScrollGeometry& Geometry, int Scroll_YPos) const
{
    const int free = TrackHeight(Geometry) - SliderHeight(Geometry);
    if (free == 0)
        return 0;
    return Scale(Scroll_YPos, Geometry.ScrollRows, free);
}

// The row is clamped to 0 through ScrollRows, then the pixel position is recomputed from it.
void TNV_ScrollSlider::SetScrollY(const TNV_ScrollGeometry& Geometry, std::int32_t Value)
{
    FScrollY = qMin(qMax(0, Value), Geometry.ScrollRows);
    SetScrollYPos(Geometry, RowToPos(Geometry, FScrollY));
}

// Keeps the slider's bottom inside the track.
void TNV_ScrollSlider::SetScrollYPos(const TNV_ScrollGeometry& Geometry, std::int32_t Value)
{
    FScrollYPos = qMax(0, Value);
    const int sliderH = SliderHeight(Geometry);
    if (FScrollYPos + sliderH > TrackHeight(Geometry))
        FScrollYPos = TrackHeight(Geometry) - sliderH;
}

// With the position requested, the pixel offset is recomputed from the current row each time, so a
// resize between calls still places the slider correctly. This is why the method is not const.
QRect TNV_ScrollSlider::SliderRect(const TNV_ScrollGeometry& Geometry, bool IsScrollYPos)
{
    const QRect track = ScrollRect(Geometry, false);
    const int sliderH = SliderHeight(Geometry);
    QRect slider(track.left(), track.top(), track.width(), sliderH);
    if (IsScrollYPos) {
        SetScrollY(Geometry, FScrollY);
        int offset = FScrollYPos;
        if (offset + sliderH > track.height())
            offset = track.height() - sliderH;
        slider.translate(0, offset);
    }
    return slider;
}

// Returns whether the clamped row actually moved, so there is no repaint at either end.
bool TNV_ScrollSlider::ScrollBy(const TNV_ScrollGeometry& Geometry, int Rows)
{
    const int before = FScrollY;
    SetScrollY(Geometry, FScrollY + Rows);
    return FScrollY != before;
}

bool TNV_ScrollSlider::Wheel(const TNV_ScrollGeometry& Geometry, int WheelDelta)
{
    // Touchpads and high-resolution wheels send fractions of a notch; they add up until
    // they make whole notches, and each notch is one row. A turn the other way starts
    // afresh, so a left-over fraction never eats into it.
    if (WheelDelta == 0)
        return false;
    // Integer division truncates towards zero, so 1.5 notches scroll one row and keep half a
    // notch. That half counts only while turning the same way.
    if ((FWheelRemainder < 0) != (WheelDelta < 0))
        FWheelRemainder = 0;
    FWheelRemainder += WheelDelta;
    const int notches = FWheelRemainder / C_WheelNotch;
    FWheelRemainder -= notches * C_WheelNotch;
    // Towards the user (negative) moves down the rows.
    return notches != 0 && ScrollBy(Geometry, -notches);
}

// Up and Down move one row; every other key is left unhandled.
bool TNV_ScrollSlider::Key(const TNV_ScrollGeometry& Geometry, int Key)
{
    if (Key == Qt::Key_Up)
        return ScrollBy(Geometry, -1);
    if (Key == Qt::Key_Down)
        return ScrollBy(Geometry, 1);
    return false;
}

// Reached is true only when a case ends with break, including default; early returns leave it
// false. The hit test goes through SliderRect, which first re-syncs the position to the row.
TNV_ScrollMouseOutcome TNV_ScrollSlider::MouseEvent(const TNV_ScrollGeometry& Geometry, int Msg, int X, int Y,
                                                    TShiftState Shift)
{
    TNV_ScrollMouseOutcome outcome;
    const bool onSlider = SliderRect(Geometry, true).contains(X, Y);
    switch (Msg) {
    case C_Msg_LButtonDown:
        if (!onSlider)
            return outcome;
        // The press point and slider offset are recorded so moves can follow the pointer.
        FDrag.IsDown = true;
        FDrag.Shift = Shift;
        FDrag.X = X;
        FDrag.Y = Y;
        FDrag.N1 = FScrollYPos;
        outcome.Repaint = SetState(nvsssDown);
        outcome.Handled = true;
        break;
    case C_Msg_MouseMove:
        if (!FDrag.IsDown) {
            outcome.Repaint = SetState(onSlider ? nvsssEnter : nvsssNormal);
            return outcome;
        }
        outcome.Handled = true;
        // For example, a press at Y 50 with offset 12 and a move to Y 62 give offset 24. With free
        // space 36 and 3 rows that is row 2, and SetScrollY snaps the offset to that row.
        SetScrollYPos(Geometry, Y - FDrag.Y + FDrag.N1);
        if (const int row = PosToRow(Geometry, FScrollYPos); row != FScrollY) {
            SetScrollY(Geometry, row);
            outcome.Repaint = true;
        }
        break;
    case C_Msg_LButtonUp:
        if (!FDrag.IsDown)
            return outcome;
        outcome.Handled = true;
        FDrag.IsDown = false;
        // After release the state follows where the pointer now is.
        outcome.Repaint = SetState(onSlider ? nvsssEnter : nvsssNormal);
        break;
    case C_Msg_MouseEnter:
        if (!onSlider)
            return outcome;
        outcome.Handled = true;
        // Entering during a drag is handled but keeps the pressed state.
        if (FDrag.IsDown)
            return outcome;
        outcome.Repaint = SetState(nvsssEnter);
        break;
    case C_Msg_MouseLeave:
        // Leaving during a drag keeps the state so the drag continues outside the slider.
        if (FDrag.IsDown) {
            outcome.Handled = true;
            return outcome;
        }
        outcome.Repaint = SetState(nvsssNormal);
        break;
    default:
        break;
    }
    outcome.Reached = true;
    return outcome;
}
