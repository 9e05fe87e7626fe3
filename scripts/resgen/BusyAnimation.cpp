// BusyAnimation: draws the frames in true colour, then maps them onto a white-to-accent ramp for the GIF palette.
#include "BusyAnimation.h"

#include "GifEncoder.h"
#include "Palette.h"

#include <QPainter>

#include <cmath>
#include <numbers>

namespace {

constexpr int Size = 48;
constexpr int DotCount = 12;
constexpr int DelayCs = 8;
constexpr int TransparentIndex = 0;
constexpr int RampEntries = 255;

QImage DrawFrame(int frame)
{
    QImage image(Size, Size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QPointF centre(Size / 2.0, Size / 2.0);
    const qreal ring = Size * 0.36;
    for (int i = 0; i < DotCount; ++i) {
        // Age 0 is the head; older dots are smaller and paler, which gives the motion its direction.
        const int age = (frame - i + DotCount) % DotCount;
        const qreal fade = 1.0 - qreal(age) / DotCount;
        const qreal angle = -std::numbers::pi / 2 + i * 2 * std::numbers::pi / DotCount;
        const QPointF at(centre.x() + ring * std::cos(angle), centre.y() + ring * std::sin(angle));
        QColor dot = QColor::fromRgba(Palette::Frame);
        dot.setAlphaF(0.15 + 0.85 * fade);
        p.setBrush(dot);
        const qreal radius = 2.4 + 1.6 * fade;
        p.drawEllipse(at, radius, radius);
    }
    p.end();
    return image;
}

// Index 0 is the transparent key; the rest runs from white to the accent, which is every colour the frames hold
// once composited over the white dialog background.
QList<QRgb> RampPalette()
{
    QList<QRgb> palette{qRgb(255, 255, 255)};
    const QColor accent = QColor::fromRgba(Palette::Frame);
    for (int k = 0; k < RampEntries; ++k) {
        const qreal t = qreal(k) / (RampEntries - 1);
        palette.append(qRgb(qRound(255 + (accent.red() - 255) * t), qRound(255 + (accent.green() - 255) * t),
                            qRound(255 + (accent.blue() - 255) * t)));
    }
    return palette;
}

QImage ToIndexed(const QImage& frame)
{
    QImage indexed(Size, Size, QImage::Format_Indexed8);
    indexed.setColorTable(RampPalette());
    const QImage argb = frame.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < Size; ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        uchar* dst = indexed.scanLine(y);
        for (int x = 0; x < Size; ++x) {
            // Every pixel is the accent at some coverage, so its alpha alone picks the ramp entry.
            const int alpha = qAlpha(src[x]);
            dst[x] = alpha < 8 ? TransparentIndex : uchar(1 + qRound(alpha * (RampEntries - 1) / 255.0));
        }
    }
    return indexed;
}

} // namespace

QByteArray BusyAnimation::RenderGif()
{
    GifEncoder encoder(Size, Size, RampPalette(), TransparentIndex);
    for (int frame = 0; frame < DotCount; ++frame) {
        if (!encoder.AddFrame(ToIndexed(DrawFrame(frame)), DelayCs))
            return {};
    }
    return encoder.Finish();
}
