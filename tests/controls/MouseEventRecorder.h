// Records the button events Qt delivers to a widget, to check what a real
// platform's double-click turns into on the widget's side.
#pragma once

#include <QEvent>
#include <QObject>
#include <vector>

class QWidget;

class MouseEventRecorder : public QObject
{
public:
    explicit MouseEventRecorder(QWidget* watched);

    // Press, release and double-click events, in the order they arrived.
    const std::vector<QEvent::Type>& Types() const { return FTypes; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<QEvent::Type> FTypes;
};
