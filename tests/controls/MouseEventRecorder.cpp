// Watches a widget's button events through an event filter.
#include "controls/MouseEventRecorder.h"

#include <QWidget>

// With the watched widget as parent, the recorder is deleted along with it unless it is deleted
// first.
MouseEventRecorder::MouseEventRecorder(QWidget* watched) : QObject(watched)
{
    watched->installEventFilter(this);
}

bool MouseEventRecorder::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        FTypes.push_back(event->type());
        break;
    default:
        break;
    }
    // The base filter returns false, so every event still reaches the widget after it is recorded.
    return QObject::eventFilter(watched, event);
}
