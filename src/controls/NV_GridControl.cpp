// The grids' shared slider handling, off-screen drawing and event routing.
#include "controls/NV_GridControl.h"

#include "common/DebugMode.h"

#include "controls/NV_FontResolver.h"

#include <QCursor>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

TNV_GridControl::TNV_GridControl(QWidget* AOwner, TNV_ScrollRounding Rounding, std::uint32_t SliderColor)
    : QWidget(AOwner), FSlider(Rounding, SliderColor)
{
    // Substitutes are registered before anything is painted, so the default family resolves on the
    // first paint.
    NV_FontResolver::InstallSubstitutes();
    // StrongFocus lets the grid take Up and Down after a click or Tab; mouse tracking delivers
    // moves with no button held; the opaque flag tells Qt each paint covers every pixel, so no
    // background is erased first.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TNV_GridControl::~TNV_GridControl() = default;

// ---- Scrolling ----

QRect TNV_GridControl::ScrollRect(bool IsGlobal) const
{
    // Each scroll query measures SliderGeometry again, so its answer follows the current size and
    // contents.
    return FSlider.ScrollRect(SliderGeometry(), IsGlobal);
}

int TNV_GridControl::ScrollSliderHeight() const
{
    return FSlider.SliderHeight(SliderGeometry());
}

int TNV_GridControl::ScrollYSiteRowToPos(int Scroll_Y) const
{
    return FSlider.RowToPos(SliderGeometry(), Scroll_Y);
}

int TNV_GridControl::ScrollYSitePosToRow(int Scroll_YPos) const
{
    return FSlider.PosToRow(SliderGeometry(), Scroll_YPos);
}

void TNV_GridControl::SetScrollY(std::int32_t Value)
{
    FSlider.SetScrollY(SliderGeometry(), Value);
}

void TNV_GridControl::SetScrollYPos(std::int32_t Value)
{
    FSlider.SetScrollYPos(SliderGeometry(), Value);
}

QRect TNV_GridControl::ScrollSliderRect(bool IsScrollYPos)
{
    return FSlider.SliderRect(SliderGeometry(), IsScrollYPos);
}

void TNV_GridControl::SliderMessage(int Msg, int X, int Y, TShiftState Shift)
{
    // By default the slider's own messages are ignored; a derived grid overrides this to report
    // them.
    Q_UNUSED(Msg);
    Q_UNUSED(X);
    Q_UNUSED(Y);
    Q_UNUSED(Shift);
}

bool TNV_GridControl::DoMouseEvent_Scroll(int Msg, int X, int Y, TShiftState Shift)
{
    bool handled = false;
    // If the slider or a redraw throws, the exception is rethrown only when IsRaise is set;
    // otherwise it is dropped and the message counts as handled only if the outcome was read
    // first.
    try {
        const TNV_ScrollMouseOutcome outcome = FSlider.MouseEvent(SliderGeometry(), Msg, X, Y, Shift);
        handled = outcome.Handled;
        // The view is redrawn only when the slider says something changed, which keeps
        // RepaintCount a count of real changes.
        if (outcome.Repaint)
            Paint();
        if (outcome.Reached)
            SliderMessage(Msg, X, Y, Shift);
    } catch (...) {
        if (IsRaise.load())
            throw;
    }
    return handled;
}

void TNV_GridControl::DoNVEventMouseWheel(QObject* Sender, TShiftState Shift, int WheelDelta, const QPoint& MousePos,
                                          bool& Handled)
{
    Q_UNUSED(Sender);
    Q_UNUSED(Shift);
    Q_UNUSED(MousePos);
    // The wheel is always marked handled, even when the slider did not move, so it is never passed
    // on to the parent.
    Handled = true;
    if (FSlider.Wheel(SliderGeometry(), WheelDelta))
        Paint();
}

bool TNV_GridControl::DoKeyEvent_Grid(int Msg, int& Key, TShiftState Shift)
{
    Q_UNUSED(Shift);
    // Key-up is taken without any action; messages other than key-down and key-up are declined.
    if (Msg == C_Msg_KeyUp)
        return true;
    if (Msg != C_Msg_KeyDown)
        return false;
    if (FSlider.Key(SliderGeometry(), Key))
        Paint();
    return true;
}

// ---- Drawing ----

void TNV_GridControl::Paint()
{
    // Each call is counted, but Qt may merge several queued updates into one paint event;
    // invalidating first makes that paint render the view again.
    ++FRepaintCount;
    FBuffer.Invalidate();
    update();
}

QImage TNV_GridControl::RenderImage(qreal devicePixelRatio)
{
    // A fresh image the size of the widget, rendered independently of the on-screen buffer.
    QImage image = TNV_OffscreenBuffer::NewImage(size(), devicePixelRatio);
    RenderTo(image);
    return image;
}

void TNV_GridControl::SetColor(std::uint32_t Value)
{
    FColor = Value;
    Paint();
}

void TNV_GridControl::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    // RenderTo is handed to the buffer as the way to fill it; Paint and InvalidateView mark it
    // stale.
    FBuffer.Present(*this, [this](QImage& image) { RenderTo(image); });
}

// ---- Qt event routing ----

void TNV_GridControl::RouteMouse(int Msg, int X, int Y, TShiftState Shift)
{
    // The grid has first claim on each message; the slider sees it only when the grid declines it.
    if (!DoMouseEvent_Grid(Msg, X, Y, Shift))
        DoMouseEvent_Scroll(Msg, X, Y, Shift);
}

void TNV_GridControl::RouteLeftButton(const QMouseEvent& event, int Msg)
{
    // The handlers know only the left button.
    if (event.button() != Qt::LeftButton)
        return;
    const QPoint p = event.position().toPoint();
    RouteMouse(Msg, p.x(), p.y(), event.modifiers());
}

void TNV_GridControl::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    // A left press takes focus only when the focus policy allows it, so arrow keys then reach this
    // grid.
    if (event->button() == Qt::LeftButton && focusPolicy() != Qt::NoFocus)
        setFocus(Qt::MouseFocusReason);
    RouteLeftButton(*event, C_Msg_LButtonDown);
}

void TNV_GridControl::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    RouteLeftButton(*event, C_Msg_LButtonUp);
}

void TNV_GridControl::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt hands widgets press, release, double-click, release: the double-click takes
    // the place of the second press. QWidget's own handling would run the press
    // handler for it, toggling the cell back, so it is not called.
    event->accept();
    RouteLeftButton(*event, C_Msg_LButtonDblClk);
}

void TNV_GridControl::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    const QPoint p = event->position().toPoint();
    RouteMouse(C_Msg_MouseMove, p.x(), p.y(), event->modifiers());
}

void TNV_GridControl::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    const QPoint p = event->position().toPoint();
    // Enter carries no modifiers, so the handlers get an empty set.
    RouteMouse(C_Msg_MouseEnter, p.x(), p.y(), {});
}

void TNV_GridControl::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // A leave event has no position, so the cursor's current place is mapped into widget
    // coordinates instead.
    const QPoint p = mapFromGlobal(QCursor::pos());
    RouteMouse(C_Msg_MouseLeave, p.x(), p.y(), {});
}

void TNV_GridControl::wheelEvent(QWheelEvent* event)
{
    QWidget::wheelEvent(event);
    bool handled = false;
    // Only the vertical angle delta is used; one notch is C_WheelNotch (120), negative towards the
    // user.
    DoNVEventMouseWheel(this, event->modifiers(), event->angleDelta().y(), event->position().toPoint(), handled);
    // A handled wheel is accepted and so does not reach the parent widget.
    event->setAccepted(handled);
}

void TNV_GridControl::keyPressEvent(QKeyEvent* event)
{
    int key = event->key();
    // The handler gets a copy of the key code; any change it makes to Key is not carried back into
    // the event.
    DoKeyEvent_Grid(C_Msg_KeyDown, key, event->modifiers());
    QWidget::keyPressEvent(event);
}

void TNV_GridControl::keyReleaseEvent(QKeyEvent* event)
{
    int key = event->key();
    DoKeyEvent_Grid(C_Msg_KeyUp, key, event->modifiers());
    QWidget::keyReleaseEvent(event);
}

bool TNV_GridControl::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        // Up and Down belong to the grid, not to the window's shortcuts.
        const auto* key = static_cast<QKeyEvent*>(event);
        // Accepting the override makes Qt deliver Up and Down as ordinary key presses here instead
        // of firing a window shortcut bound to them.
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}
