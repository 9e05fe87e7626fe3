// The one-line progress display of a long operation on a terminal: the
// progress manager's overall position, the innermost task's count and an
// estimate of the time left. Silent when standard error is not a terminal.
#pragma once

#include "platform/NV_Win7TaskBar_ProgressMgr.h"

#include <QElapsedTimer>
#include <QString>

class ProgressLine
{
public:
    // Observes Manager until destroyed; Label names the operation.
    ProgressLine(TNV_Win7TaskBar_ProgressMgr& Manager, const QString& Label);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // Whether lines are drawn (standard error is a terminal).
    static bool IsTerminal();

private:
    void Draw(const ProgressSnapshot& Snapshot);
    void Erase();
    static QString FormatSeconds(qint64 Seconds);

    TNV_Win7TaskBar_ProgressMgr& FManager;
    QString FLabel;
    int FObserverId = 0;
    QElapsedTimer FStarted;
    qint64 FLastDrawnMs = -1;
    bool FDrawn = false;
};
