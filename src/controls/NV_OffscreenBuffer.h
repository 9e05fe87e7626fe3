// The off-screen image a control draws into and copies to the screen in one
// step; kept at the control's size and pixel ratio, drawn again only when stale.
#pragma once

#include <QImage>
#include <QSize>
#include <functional>

class QWidget;

class TNV_OffscreenBuffer
{
public:
    // Controls with see-through parts clear the image before each drawing.
    explicit TNV_OffscreenBuffer(bool ClearBeforeDrawing = false);

    void Invalidate() { FDirty = true; }
    // An image for a control of the size at the ratio (1 when the ratio is not positive).
    static QImage NewImage(const QSize& Size, qreal DevicePixelRatio);
    // Draws the image again when stale or resized, then copies it onto the widget;
    // call from the widget's paint event.
    void Present(QWidget& Widget, const std::function<void(QImage&)>& Render);

private:
    QImage FImage;
    bool FDirty = true;
    bool FClearBeforeDrawing;
};
