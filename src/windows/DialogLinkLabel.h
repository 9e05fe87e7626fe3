// A link on a dialog's orange band, in the look of the frame's own link:
// light text on the band's colour, a hand cursor, and a click on release.
#pragma once

#include <QLabel>

class DialogLinkLabel : public QLabel
{
    Q_OBJECT

public:
    DialogLinkLabel(QWidget* parent, const QPoint& place, const QString& text);

signals:
    void Clicked();

protected:
    // A press on the link is no drag of the dialog.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
