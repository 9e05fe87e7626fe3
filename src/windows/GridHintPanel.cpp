// GridHintPanel: the notice's look (12 pt at 96 dpi is 16 px, so it fits at any DPI setting).
#include "windows/GridHintPanel.h"

#include "controls/NV_FontResolver.h"

#include <QPainter>

namespace {
const QColor C_HintColor(0xEA, 0x4F, 0x1B);
} // namespace

GridHintPanel::GridHintPanel(QWidget* Parent)
    : QWidget(Parent), FFont(NV_FontResolver::PixelFont(QString::fromUtf16(C_FontFamily_Default), 16, 1))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(369, 49);
}

void GridHintPanel::SetText(const QString& Text)
{
    if (Text == FText)
        return;
    FText = Text;
    update();
}

void GridHintPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(C_HintColor);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setFont(FFont);
    painter.drawText(rect(), Qt::AlignCenter, FText);
}
