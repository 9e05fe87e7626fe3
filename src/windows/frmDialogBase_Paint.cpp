// TfrmDialogBase painting: the white surface, the orange band and frame, the
// caption and the hint box with its two lines, drawn off screen in one go.
#include "windows/frmDialogBase.h"

#include "controls/NV_FontResolver.h"
#include "controls/NV_ImageHTML.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

const QColor C_FrameColor(0xEA, 0x4F, 0x1B);
constexpr int C_BandHeight = 40;
constexpr int C_HintPen = 6;
// Sizes in pixels (the layout is in pixels, so the texts must be too):
// 16 pt, 14 pt and 9 pt at 96 dots per inch.
constexpr int C_CaptionPx = 21;
constexpr int C_Line1Px = 19;
constexpr int C_Line2Px = 12;

const QFont& CaptionFont()
{
    static const QFont font = NV_FontResolver::PixelFont(QString::fromUtf16(C_FontFamily_Default), C_CaptionPx);
    return font;
}

const QFont& Line1Font()
{
    static const QFont font = NV_FontResolver::PixelFont(QString::fromUtf16(C_FontFamily_Default), C_Line1Px, 1);
    return font;
}

const QFont& Line2Font()
{
    static const QFont font = NV_FontResolver::PixelFont(QString::fromUtf16(C_FontFamily_Default), C_Line2Px, 1);
    return font;
}

// One line centred across the width with its top at the given row.
void DrawCentredLine(QPainter& painter, const QFont& font, const QString& text, int width, int top)
{
    painter.setFont(font);
    const QFontMetrics metrics(font);
    painter.drawText(QRect(0, top, width, metrics.height()), Qt::AlignHCenter | Qt::AlignTop, text);
}

} // namespace

bool TfrmDialogBase::HintBoxVisible() const
{
    switch (FVariant) {
    case TDialogPaintVariant::Full:
        return true;
    case TDialogPaintVariant::BusyBox:
        return imgHtml->isVisible();
    case TDialogPaintVariant::Plain:
    case TDialogPaintVariant::Custom:
        return false;
    }
    return false;
}

bool TfrmDialogBase::HintLinesVisible() const
{
    return FVariant == TDialogPaintVariant::Full;
}

void TfrmDialogBase::Repaint()
{
    FBuffer.Invalidate();
    update();
}

void TfrmDialogBase::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    FBuffer.Present(*this, [this](QImage& image) { RenderFrame(image); });
}

void TfrmDialogBase::RenderFrame(QImage& Image)
{
    QPainter painter(&Image);
    const int w = width();
    const int h = height();
    painter.fillRect(0, 0, w, h, Qt::white);
    painter.fillRect(0, h - C_BandHeight, w, C_BandHeight, C_FrameColor);
    painter.setPen(QPen(C_FrameColor, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(0, 0, w - 1, h - 1);

    painter.setFont(CaptionFont());
    painter.drawText(QPoint(15, 12 + QFontMetrics(CaptionFont()).ascent()), FCaption);

    if (HintBoxVisible()) {
        const QRect box(QPoint(20, 60), QPoint(w - 20, h - 60));
        painter.setPen(QPen(C_FrameColor, C_HintPen, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.drawRect(box);
        if (HintLinesVisible()) {
            const int centre = box.top() + box.height() / 2;
            painter.setPen(C_FrameColor);
            DrawCentredLine(painter, Line1Font(), FLine1, w, centre - QFontMetrics(Line1Font()).height() - 5);
            DrawCentredLine(painter, Line2Font(), FLine2, w, centre + 5);
        }
    }
    PaintExtra(painter);
}
