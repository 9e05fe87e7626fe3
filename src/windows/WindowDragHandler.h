// Moving and resizing a borderless window from one of its widgets: the window
// manager does it (startSystemMove/startSystemResize, which also gives edge
// snapping and tiling); where the platform cannot, the window follows the
// pointer itself.
#pragma once

#include <QObject>
#include <QPoint>
#include <QSize>
#include <functional>

class QWidget;

class WindowDragHandler : public QObject
{
public:
    enum TMode { wdmMove, wdmResize };

    // Watches Handle; DoubleClick (move mode only) runs on a double-click.
    WindowDragHandler(QWidget& Handle, TMode Mode, std::function<void()> DoubleClick = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Follow(const QPoint& GlobalPos);

    QWidget& FHandle;
    TMode FMode;
    std::function<void()> FDoubleClick;
    bool FPressed = false;
    bool FFollowing = false; // the system refused: the window follows the pointer
    QPoint FPressPos;
    QPoint FWindowPos;
    QSize FWindowSize;
};
