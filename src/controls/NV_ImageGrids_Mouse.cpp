// Interaction of the thumbnail grid: click, Ctrl and Shift selection, the
// rubber band, the tooltip of selected cells, the owner's slider event, Ctrl+A.
#include "controls/NV_ImageGrids.h"

#include "common/DebugMode.h"

#include "controls/NV_Rect.h"

#include <QToolTip>

namespace {
// Alt is not tested, so Ctrl+Alt still counts as Ctrl only.
bool IsCtrlOnly(TShiftState shift)
{
    return shift.testFlag(Qt::ControlModifier) && !shift.testFlag(Qt::ShiftModifier);
}
bool IsShiftOnly(TShiftState shift)
{
    return shift.testFlag(Qt::ShiftModifier) && !shift.testFlag(Qt::ControlModifier);
}
} // namespace

// Only visible cells are scanned. onThumbnail is set only when the point falls in the picture area
// inside the frame of a cell that ItemThumbXing returns.
int TNV_ImageGrids::PressedCellIndex(const QPoint& pt, bool* onThumbnail) const
{
    *onThumbnail = false;
    int first = 0;
    int end = 0;
    if (!VisibleIndexRange(&first, &end))
        return -1;
    for (int index = first; index < end; ++index) {
        const QRect rect = CellDrawRect(index);
        if (!rect.contains(pt))
            continue;
        if (const auto* item = ItemThumbXing(index))
            *onThumbnail = item->GetThumbRect(rect, false).contains(pt);
        return index;
    }
    return -1;
}

// Called twice per move: first with the old band and deselectPass set, to undo it, then with the
// new band. Cells that the band has left lose what the band gave them.
void TNV_ImageGrids::ApplyBand(const QRect& band, bool deselectPass, TShiftState shift)
{
    int first = 0;
    int end = 0;
    if (band.isEmpty() || !VisibleIndexRange(&first, &end))
        return;
    for (int index = first; index < end; ++index) {
        if (!CellDrawRect(index).intersects(band))
            continue;
        auto* item = FCellList[static_cast<std::size_t>(index)].get();
        if (deselectPass) {
            if (IsCtrlOnly(shift))
                item->SetSelected(!item->Selected());
            else if (IsShiftOnly(shift))
                item->SetSelected(false);
            else {
                // Plain: the band restarts from nothing once it has touched a cell.
                SetSelectItemAll(false);
                return;
            }
        } else {
            // Ctrl toggles each touched cell; any other modifier state selects it.
            item->SetSelected(IsCtrlOnly(shift) ? !item->Selected() : true);
        }
    }
}

bool TNV_ImageGrids::DoMouseEvent_Grid(int Msg, int X, int Y, TShiftState Shift)
{
    bool result = false;
    try {
        // The slider strip on the right is excluded, so presses there are not taken by the grid.
        const QRect area(0, 0, width() - ScrollWidth(), height());
        const QPoint pt(X, Y);
        auto& press = FGridMouseDownMove;
        switch (Msg) {
        case C_Msg_LButtonDown: {
            if (!area.contains(pt))
                return false;
            bool onThumbnail = false;
            const int pressed = PressedCellIndex(pt, &onThumbnail);
            // A press on empty space clears the selection unless IsOneModifier holds for Shift.
            if (pressed < 0) {
                if (!IsOneModifier(Shift))
                    SetSelectItemAll(false);
            } else if (onThumbnail) {
                auto* item = FCellList[static_cast<std::size_t>(pressed)].get();
                // A plain click toggles the cell and makes it the anchor N2 for later Shift
                // clicks.
                if (!IsOneModifier(Shift)) {
                    item->SetSelected(!item->Selected());
                    press.N2 = pressed;
                } else {
                    // Without a valid anchor, the pressed cell becomes the anchor.
                    if (!CheckIndex(press.N2))
                        press.N2 = pressed;
                    if (IsCtrlOnly(Shift)) {
                        item->SetSelected(!item->Selected());
                        press.N2 = pressed;
                    } else {
                        // The anchor stays put, so Shift clicks keep extending from it: with
                        // anchor 3, pressing 7 selects exactly 3 to 7.
                        SetSelectItemAll(false);
                        for (int i = qMin(press.N2, pressed); i <= qMax(press.N2, pressed); ++i)
                            SetSelectItem(i, true);
                    }
                }
            }
            // Press state is recorded: X,Y is the band origin, Pt1 its last corner and N1 the
            // pressed cell. The slider's drag flag is cleared so that moves go to the grid.
            FSlider.Drag().IsDown = false;
            press.IsDown = true;
            press.Shift = Shift;
            press.X = X;
            press.Y = Y;
            press.N1 = pressed;
            press.Pt1 = pt;
            press.MouseState = nvmsLDown;
            Paint();
            Do_ItemMouseEvent(Msg, X, Y, Shift);
            return true;
        }
        case C_Msg_LButtonUp:
            if (!press.IsDown)
                return false;
            press.MouseState = nvmsLUp;
            press.IsDown = false;
            Paint();
            Do_ItemMouseEvent(Msg, X, Y, Shift);
            return true;
        case C_Msg_LButtonDblClk:
            Do_ItemMouseEvent(Msg, X, Y, Shift);
            return true;
        case C_Msg_MouseMove: {
            // While the slider is being dragged, moves belong to it.
            if (FSlider.Drag().IsDown)
                return false;
            if (!press.IsDown) {
                if (!area.contains(pt))
                    return false;
                result = true;
                if (FSlider.SetState(nvsssNormal))
                    Paint();
            } else {
                result = true;
            }
            UpdateTooltip(X, Y);
            if (press.IsDown) {
                // The band is applied only once dragging has started, and the check for that comes
                // after this. The move that crosses the distance only marks the start, and the
                // next move applies the band.
                if (press.MouseState == nvmsMove) {
                    const QPoint origin(press.X, press.Y);
                    ApplyBand(RectFromCorners(origin, press.Pt1), true, press.Shift);
                    ApplyBand(RectFromCorners(origin, pt), false, press.Shift);
                }
                // Moving more than C_BandStartDistance on either axis from the press starts the
                // rubber band.
                if (qAbs(press.X - X) > C_BandStartDistance || qAbs(press.Y - Y) > C_BandStartDistance)
                    press.MouseState = nvmsMove;
                press.Pt1 = pt;
                Paint();
            }
            Do_ItemMouseEvent(Msg, X, Y, Shift);
            return result;
        }
        case C_Msg_MouseEnter:
        case C_Msg_MouseLeave:
            Do_ItemMouseEvent(Msg, X, Y, Shift);
            return false;
        default:
            return false;
        }
    } catch (...) {
        // Exceptions escape only when IsRaise is set; otherwise the result gathered so far is
        // returned.
        if (IsRaise.load())
            throw;
        return result;
    }
}

void TNV_ImageGrids::UpdateTooltip(int X, int Y)
{
    if (FGridMouseDownMove.IsDown) {
        QToolTip::hideText();
        return;
    }
    bool onThumbnail = false;
    const int index = PressedCellIndex(QPoint(X, Y), &onThumbnail);
    const TNV_ImageGrids_Item_Base* item = Item(index);
    // A tooltip shows only over the picture of a selected cell that has a caption.
    if (onThumbnail && item != nullptr && item->Selected() && !item->Caption().isEmpty()) {
        FHintText = item->Caption();
        QToolTip::showText(mapToGlobal(QPoint(X, Y)), FHintText, this);
    } else {
        QToolTip::hideText();
    }
}

void TNV_ImageGrids::Do_ItemMouseEvent(int Msg, int X, int Y, TShiftState Shift)
{
    int first = 0;
    int end = 0;
    if (!VisibleIndexRange(&first, &end))
        return;
    for (int index = first; index < end; ++index) {
        const QRect rect = CellDrawRect(index);
        // The first visible cell that reports handling the event is passed to the owner's
        // callback, and no later cell sees it.
        if (!FCellList[static_cast<std::size_t>(index)]->DoMouseEvent_Cell(rect, index, Msg, X, Y, Shift))
            continue;
        if (FOnImageGrids_Item_MouseEvent)
            FOnImageGrids_Item_MouseEvent(this, rect, index, Msg, X, Y, Shift);
        return;
    }
}

void TNV_ImageGrids::SliderMessage(int Msg, int X, int Y, TShiftState Shift)
{
    // The current row goes to the owner's scroll callback and is then set again through
    // SetScrollY, which clamps it.
    std::int32_t row = ScrollY();
    if (FOnImageGrids_Item_ScrollEvent)
        FOnImageGrids_Item_ScrollEvent(this, row, Msg, X, Y, Shift);
    SetScrollY(row);
}

bool TNV_ImageGrids::DoKeyEvent_Grid(int Msg, int& Key, TShiftState Shift)
{
    const bool ctrlOnly =
        Shift.testFlag(Qt::ControlModifier) && !Shift.testFlag(Qt::ShiftModifier) && !Shift.testFlag(Qt::AltModifier);
    // Ctrl+A with neither Shift nor Alt is always consumed, and it repaints only when not
    // everything was already selected.
    if (Msg == C_Msg_KeyDown && Key == Qt::Key_A && ctrlOnly) {
        if (!SelectItemAll()) {
            SetSelectItemAll(true);
            Paint();
        }
        return true;
    }
    return TNV_GridControl::DoKeyEvent_Grid(Msg, Key, Shift);
}
