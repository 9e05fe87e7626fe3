// WindowDragHandler: a move starts only once the pointer travels, so that the
// second press of a double-click still reaches the title strip.
#include "windows/WindowDragHandler.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

WindowDragHandler::WindowDragHandler(QWidget& Handle, TMode Mode, std::function<void()> DoubleClick)
    : QObject(&Handle), FHandle(Handle), FMode(Mode), FDoubleClick(std::move(DoubleClick))
{
    // Handle is the parent, so the handler is deleted with the widget.
    Handle.installEventFilter(this);
}

bool WindowDragHandler::eventFilter(QObject* watched, QEvent* event)
{
    // Events of any other watched object pass through untouched.
    if (watched != &FHandle)
        return false;
    QWidget* const window = FHandle.window();
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        FPressed = true;
        FFollowing = false;
        FPressPos = mouse->globalPosition().toPoint();
        // Remembered at the press: Follow works from these and the pointer's travel, not from the
        // current geometry.
        FWindowPos = window->pos();
        FWindowSize = window->size();
        if (FMode == wdmResize) {
            QWindow* handle = window->windowHandle();
            // Resize asks the window manager at once. If it refuses, or there is no native window,
            // the handler follows the pointer itself and stays pressed; otherwise the press ends
            // here.
            FFollowing = !(handle && handle->startSystemResize(Qt::RightEdge | Qt::BottomEdge));
            FPressed = FFollowing;
        }
        // Resize presses are consumed. Move presses go on to the widget, so its clicks and
        // double-clicks still reach it.
        return FMode == wdmResize;
    }
    case QEvent::MouseMove: {
        if (!FPressed)
            return false;
        const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        if (FFollowing) {
            Follow(global);
            return true;
        }
        // Below the drag distance the move is passed on, so a small jitter between the clicks of a
        // double-click starts no move.
        if ((global - FPressPos).manhattanLength() < QApplication::startDragDistance())
            return false;
        QWindow* handle = window->windowHandle();
        // A maximized window is never moved, neither by the system nor by Follow. The move event
        // is still consumed.
        if (handle && !window->isMaximized() && handle->startSystemMove()) {
            FPressed = false;
            return true;
        }
        FFollowing = !window->isMaximized();
        if (FFollowing)
            Follow(global);
        return true;
    }
    case QEvent::MouseButtonRelease:
        // Release ends both ways of dragging and is passed on.
        FPressed = false;
        FFollowing = false;
        return false;
    case QEvent::MouseButtonDblClick:
        FPressed = false;
        // The press is cleared so the double-click starts no drag. In resize mode, or without a
        // callback, the event is passed on.
        if (FMode == wdmMove && FDoubleClick) {
            FDoubleClick();
            return true;
        }
        return false;
    default:
        return false;
    }
}

void WindowDragHandler::Follow(const QPoint& GlobalPos)
{
    QWidget* const window = FHandle.window();
    const QPoint delta = GlobalPos - FPressPos;
    // Example: pressed at (100,100) with the window at (50,50), the pointer at (130,90) moves the
    // window to (80,40), or in resize mode turns 400x300 into 430x290.
    if (FMode == wdmMove)
        window->move(FWindowPos + delta);
    else
        window->resize(FWindowSize.width() + delta.x(), FWindowSize.height() + delta.y());
}
