// A plain panel of the main window: an optional fill and a 1-pixel frame.
#pragma once

#include <QColor>
#include <QWidget>

class FramedPanel : public QWidget
{
public:
    FramedPanel(QWidget* Parent, const QColor& Fill, const QColor& Frame);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor FFill;
    QColor FFrame;
};
