// FramedPanel: fill, then the frame along the inside of the edge.
#include "windows/FramedPanel.h"

#include <QPainter>

FramedPanel::FramedPanel(QWidget* Parent, const QColor& Fill, const QColor& Frame)
    : QWidget(Parent), FFill(Fill), FFrame(Frame)
{
    setAttribute(Qt::WA_OpaquePaintEvent, FFill.isValid() && FFill.alpha() == 255);
}

void FramedPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (FFill.isValid())
        painter.fillRect(rect(), FFill);
    if (FFrame.isValid()) {
        painter.setPen(FFrame);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}
