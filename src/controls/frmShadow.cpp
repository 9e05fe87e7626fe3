// Rendering the shadow band: the picture stretched over the window, clipped to
// the L-shaped strip that lies beyond the decorated window, at the owner's alpha.
#include "controls/frmShadow.h"

#include "common/DebugMode.h"

#include "controls/NV_WinShadow.h"

#include <QPainter>
#include <QResizeEvent>

TfrmShadow::TfrmShadow(QWidget* AOwner, TNV_WinShadow* NV_Owner)
    : QWidget(AOwner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                          Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint),
      FNVOwner(NV_Owner)
{
    setWindowTitle(QStringLiteral("Shadow"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setMask(BandRegion(size()));
}

QRegion TfrmShadow::BandRegion(const QSize& Size)
{
    const int w = Size.width();
    const int h = Size.height();
    return QRegion(0, 0, w, h) - QRegion(0, 0, w - C_ShadowOffset, h - C_ShadowOffset);
}

void TfrmShadow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The window is shaped to its band. Without a compositing manager the see-through
    // parts of a translucent window are drawn opaque (black), and the shadow window
    // stacks above the dialog it belongs to: unshaped, it would black out the dialog.
    setMask(BandRegion(size()));
}

void TfrmShadow::DoMoveWindow(const QRect& R)
{
    setGeometry(R.left() + C_ShadowOffset, R.top() + C_ShadowOffset, R.width(), R.height());
    // A hidden window hears of its new size only when shown; shape it now.
    setMask(BandRegion(size()));
}

void TfrmShadow::DoAlphaWindow()
{
    try {
        const int w = width();
        const int h = height();
        QImage canvas(qMax(1, w), qMax(1, h), QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        const QImage picture(FNVOwner ? FNVOwner->ImageFileName() : QString());
        if (!picture.isNull() && w > 0 && h > 0) {
            QPainter painter(&canvas);
            painter.setClipRegion(BandRegion(QSize(w, h)));
            painter.setOpacity(FNVOwner->Alpha() / 255.0);
            painter.drawImage(QRect(0, 0, w, h), picture);
        }
        FImage = canvas;
        update();
    } catch (...) {
        if (IsRaise.load())
            throw;
        // A shadow that cannot be drawn stays invisible.
    }
}

void TfrmShadow::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(0, 0), FImage);
}
