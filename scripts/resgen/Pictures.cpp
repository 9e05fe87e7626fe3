// Pictures: drawn procedurally so the shipped set can be regenerated and restyled from one palette.
#include "Pictures.h"

#include "Glyphs.h"
#include "Palette.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr int StarSize = 16;
// A typical dialog size: the shadow is stretched to the window, so a matching size keeps the fade close to
// the 8-pixel band the window shows.
constexpr int ShadowWidth = 418;
constexpr int ShadowHeight = 248;
constexpr qreal ShadowFade = 10.0;

qreal Smooth(qreal t)
{
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

} // namespace

QImage Pictures::GridStar(bool lit, int ratio)
{
    QImage image(StarSize * ratio, StarSize * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter p(&image);
    if (lit)
        DrawGlyph(p, Glyph::Star, QRectF(0, 0, StarSize, StarSize), Palette::Frame, 1.0);
    else
        DrawGlyph(p, Glyph::StarOutline, QRectF(0, 0, StarSize, StarSize), Palette::Idle, 1.1);
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage Pictures::WindowShadow()
{
    QImage image(ShadowWidth, ShadowHeight, QImage::Format_ARGB32);
    for (int y = 0; y < ShadowHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const qreal dy = std::min(y + 0.5, ShadowHeight - y - 0.5);
        for (int x = 0; x < ShadowWidth; ++x) {
            const qreal dx = std::min(x + 0.5, ShadowWidth - x - 0.5);
            // The product of the two ramps rounds the corners the way a blurred rectangle would.
            const qreal alpha = Smooth(dx / ShadowFade) * Smooth(dy / ShadowFade);
            line[x] = qRgba(0, 0, 0, qRound(alpha * 255));
        }
    }
    return image;
}

QImage Pictures::NoThumbnail()
{
    constexpr int w = 256;
    constexpr int h = 192;
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor::fromRgba(Palette::Canvas));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    const QColor shape = QColor::fromRgba(Palette::Placeholder);
    const QRectF slide(40.5, 30.5, 175, 131);
    p.setPen(QPen(QColor::fromRgba(Palette::Hairline), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(slide, 3, 3);

    // Title bar with the accent stripe, then a picture block and text lines: the shape of a typical slide.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(Palette::Frame));
    p.drawRect(QRectF(56, 46, 4, 16));
    p.setBrush(shape);
    p.drawRoundedRect(QRectF(66, 48, 96, 12), 2, 2);

    const QRectF picture(56, 76, 66, 66);
    p.drawRoundedRect(picture, 3, 3);
    p.setBrush(Qt::white);
    QPainterPath hills;
    hills.moveTo(60, 136);
    hills.lineTo(78, 110);
    hills.lineTo(90, 124);
    hills.lineTo(100, 114);
    hills.lineTo(118, 136);
    hills.closeSubpath();
    p.drawPath(hills);
    p.drawEllipse(QPointF(104, 92), 6, 6);

    p.setBrush(shape);
    for (int i = 0; i < 5; ++i) {
        const qreal width = (i == 4) ? 44 : 66;
        p.drawRoundedRect(QRectF(134, 80 + i * 13, width, 6), 3, 3);
    }
    p.end();
    return image;
}

QImage Pictures::AppIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal unit = size / 24.0;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(Palette::Accent));
    p.drawRoundedRect(QRectF(unit, unit, 22 * unit, 22 * unit), 4.5 * unit, 4.5 * unit);
    DrawGlyph(p, Glyph::Presentation, QRectF(3 * unit, 3 * unit, 15 * unit, 15 * unit), Palette::OnTile,
              std::max(1.0, 1.6 * unit));
    DrawGlyph(p, Glyph::Star, QRectF(15 * unit, 15 * unit, 6.5 * unit, 6.5 * unit), Palette::OnTile,
              std::max(1.0, unit));
    p.end();
    return image;
}
