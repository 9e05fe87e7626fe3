// Sizing, redrawing and copying of a control's off-screen image.
#include "controls/NV_OffscreenBuffer.h"

#include <QPainter>
#include <QWidget>

// Without clearing, Render must cover the whole image.
TNV_OffscreenBuffer::TNV_OffscreenBuffer(bool ClearBeforeDrawing) : FClearBeforeDrawing(ClearBeforeDrawing) {}

QImage TNV_OffscreenBuffer::NewImage(const QSize& Size, qreal DevicePixelRatio)
{
    // Each side is rounded and kept at least 1 pixel: width 101 at ratio 1.5 gives 152.
    const qreal dpr = DevicePixelRatio > 0 ? DevicePixelRatio : 1;
    QImage image(qMax(1, qRound(Size.width() * dpr)), qMax(1, qRound(Size.height() * dpr)),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    return image;
}

void TNV_OffscreenBuffer::Present(QWidget& Widget, const std::function<void(QImage&)>& Render)
{
    const qreal dpr = Widget.devicePixelRatioF();
    const QSize deviceSize(qMax(1, qRound(Widget.width() * dpr)), qMax(1, qRound(Widget.height() * dpr)));
    // A new image has undefined pixels, so any change of device size or ratio forces a redraw.
    if (FImage.size() != deviceSize || FImage.devicePixelRatio() != dpr) {
        FImage = NewImage(Widget.size(), dpr);
        FDirty = true;
    }
    if (FDirty) {
        // Only when asked: controls that fill their background skip the extra pass.
        if (FClearBeforeDrawing)
            FImage.fill(Qt::transparent);
        Render(FImage);
        FDirty = false;
    }
    // The copy runs on every paint event, even when the image was not drawn again.
    QPainter painter(&Widget);
    painter.drawImage(QPoint(0, 0), FImage);
}
