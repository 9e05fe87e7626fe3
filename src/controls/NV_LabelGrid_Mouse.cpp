// Pointer, wheel and key handling of the label grid and their routing from Qt's events.
#include "controls/NV_LabelGrid.h"

#include "common/DebugMode.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

bool TNV_LabelGrid::DoMouseEvent_Grid(int Msg, int X, int Y, TShiftState Shift)
{
    Q_UNUSED(Shift);
    try {
        const int start = FindStartIndexOfRow(FScrollY);
        if (start < 0)
            return false;
        const int offsetY = FCellList[static_cast<std::size_t>(start)]->CellRect().top();
        const QRect area(0, 0, width() - StripWidth(), height());
        const QPoint pt(X, Y);
        const QPoint content(X, Y + offsetY);
        auto hit = [&]() -> int {
            for (int i = 0; i < CellCount(); ++i) {
                if (FCellList[static_cast<std::size_t>(i)]->TextRect().contains(content))
                    return i;
            }
            return -1;
        };
        switch (Msg) {
        case C_Msg_MouseMove:
            FMouseEnterIndex = -1;
            if (FCellList.empty())
                return false;
            if (area.contains(pt))
                FMouseEnterIndex = hit();
            Paint();
            return false;
        case C_Msg_LButtonDown: {
            if (!area.contains(pt))
                return false;
            const int index = hit();
            if (index >= 0) {
                TNV_LabelGrid_Item* label = FCellList[static_cast<std::size_t>(index)].get();
                const bool wasSelected = label->Selected();
                if (FIsSingleSelection)
                    SetSelectItemAll(false);
                label->SetSelected(FIsSingleSelection ? true : !wasSelected);
                if (FOnCellMouseDown)
                    FOnCellMouseDown(this, label, index, offsetY);
                Paint();
            }
            return true;
        }
        case C_Msg_MouseLeave:
            FMouseEnterIndex = -1;
            return false;
        default:
            return false;
        }
    } catch (...) {
        if (IsRaise.load())
            throw;
        return false;
    }
}

void TNV_LabelGrid::SetSliderState(TNV_ScrollSlider_State state)
{
    if (FScrollSliderState == state)
        return;
    FScrollSliderState = state;
    Paint();
}

bool TNV_LabelGrid::DoMouseEvent_Scroll(int Msg, int X, int Y, TShiftState Shift)
{
    try {
        const bool onSlider = ScrollSliderRect(true).contains(X, Y);
        auto& drag = FScrollMouseDownMove;
        switch (Msg) {
        case C_Msg_LButtonDown:
            if (!onSlider)
                return false;
            drag.IsDown = true;
            drag.Shift = Shift;
            drag.X = X;
            drag.Y = Y;
            drag.N1 = FScrollYPos;
            SetSliderState(nvsssDown);
            return true;
        case C_Msg_MouseMove:
            if (!drag.IsDown) {
                SetSliderState(onSlider ? nvsssEnter : nvsssNormal);
                return false;
            }
            SetScrollYPos(Y - drag.Y + drag.N1);
            if (const int row = ScrollYSitePosToRow(FScrollYPos); row != FScrollY) {
                SetScrollY(row);
                Paint();
            }
            return true;
        case C_Msg_LButtonUp:
            if (!drag.IsDown)
                return false;
            drag.IsDown = false;
            SetSliderState(onSlider ? nvsssEnter : nvsssNormal);
            return true;
        case C_Msg_MouseEnter:
            if (!onSlider)
                return false;
            if (drag.IsDown)
                return true;
            SetSliderState(nvsssEnter);
            return true;
        case C_Msg_MouseLeave:
            if (drag.IsDown)
                return true;
            SetSliderState(nvsssNormal);
            return false;
        default:
            return false;
        }
    } catch (...) {
        if (IsRaise.load())
            throw;
        return false;
    }
}

void TNV_LabelGrid::DoNVEventMouseWheel(QObject* Sender, TShiftState Shift, int WheelDelta, const QPoint& MousePos,
                                        bool& Handled)
{
    Q_UNUSED(Sender);
    Q_UNUSED(Shift);
    Q_UNUSED(MousePos);
    Handled = true;
    const int before = FScrollY;
    if (WheelDelta == -C_WheelNotch)
        SetScrollY(FScrollY + 1);
    else if (WheelDelta == C_WheelNotch)
        SetScrollY(FScrollY - 1);
    if (FScrollY != before)
        Paint();
}

bool TNV_LabelGrid::DoKeyEvent_Grid(int Msg, int& Key, TShiftState Shift)
{
    Q_UNUSED(Shift);
    if (Msg == C_Msg_KeyUp)
        return true;
    if (Msg != C_Msg_KeyDown)
        return false;
    const int before = FScrollY;
    if (Key == Qt::Key_Up)
        SetScrollY(FScrollY - 1);
    else if (Key == Qt::Key_Down)
        SetScrollY(FScrollY + 1);
    if (FScrollY != before)
        Paint();
    return true;
}

// ---- Qt event routing ----

void TNV_LabelGrid::RouteMouse(int Msg, int X, int Y, TShiftState Shift)
{
    if (!DoMouseEvent_Grid(Msg, X, Y, Shift))
        DoMouseEvent_Scroll(Msg, X, Y, Shift);
}

void TNV_LabelGrid::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    if (focusPolicy() != Qt::NoFocus)
        setFocus(Qt::MouseFocusReason);
    const QPoint p = event->position().toPoint();
    RouteMouse(C_Msg_LButtonDown, p.x(), p.y(), event->modifiers());
}

void TNV_LabelGrid::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->position().toPoint();
    RouteMouse(C_Msg_LButtonUp, p.x(), p.y(), event->modifiers());
}

void TNV_LabelGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double-click toggles nothing.
    QWidget::mouseDoubleClickEvent(event);
}

void TNV_LabelGrid::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    const QPoint p = event->position().toPoint();
    RouteMouse(C_Msg_MouseMove, p.x(), p.y(), event->modifiers());
}

void TNV_LabelGrid::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    const QPoint p = event->position().toPoint();
    RouteMouse(C_Msg_MouseEnter, p.x(), p.y(), {});
}

void TNV_LabelGrid::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    const QPoint p = mapFromGlobal(QCursor::pos());
    RouteMouse(C_Msg_MouseLeave, p.x(), p.y(), {});
}

void TNV_LabelGrid::wheelEvent(QWheelEvent* event)
{
    QWidget::wheelEvent(event);
    bool handled = false;
    DoNVEventMouseWheel(this, event->modifiers(), event->angleDelta().y(), event->position().toPoint(), handled);
    event->setAccepted(handled);
}

void TNV_LabelGrid::keyPressEvent(QKeyEvent* event)
{
    int key = event->key();
    DoKeyEvent_Grid(C_Msg_KeyDown, key, event->modifiers());
    QWidget::keyPressEvent(event);
}

void TNV_LabelGrid::keyReleaseEvent(QKeyEvent* event)
{
    int key = event->key();
    DoKeyEvent_Grid(C_Msg_KeyUp, key, event->modifiers());
    QWidget::keyReleaseEvent(event);
}

bool TNV_LabelGrid::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}
