// A polite end on SIGTERM, SIGINT and SIGHUP (logout, kill, Ctrl+C in a
// terminal): the windows are closed through the event loop, so the grid
// worker is joined and the index is closed as on a normal exit.
#pragma once

#include <QObject>

class QSocketNotifier;

class QuitOnSignal : public QObject
{
public:
    explicit QuitOnSignal(QObject* Parent = nullptr);
    ~QuitOnSignal() override;

private:
    QSocketNotifier* FNotifier = nullptr;
};
