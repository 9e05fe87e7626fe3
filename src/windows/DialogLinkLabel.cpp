// DialogLinkLabel: the band link's look and its click.
#include "windows/DialogLinkLabel.h"

#include "controls/NV_FontResolver.h"

#include <QMouseEvent>

DialogLinkLabel::DialogLinkLabel(QWidget* parent, const QPoint& place, const QString& text) : QLabel(text, parent)
{
    move(place);
    setFont(NV_FontResolver::PixelFont(QString::fromUtf16(C_FontFamily_Default), 14));
    // Without autoFillBackground, the Window colour set below would not be painted behind the
    // text.
    setAutoFillBackground(true);
    QPalette link = palette();
    link.setColor(QPalette::Window, QColor(0xE9, 0x4E, 0x17));
    link.setColor(QPalette::WindowText, QColor(0xF3, 0xF3, 0xF3));
    setPalette(link);
    setCursor(Qt::PointingHandCursor);
    // adjustSize at the end fits the label to its text in this font.
    adjustSize();
}

void DialogLinkLabel::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void DialogLinkLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

void DialogLinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // Emits only for a left-button release inside the label, so pressing and then dragging off the
    // link cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Clicked();
}
