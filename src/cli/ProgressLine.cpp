// ProgressLine: drawing the position as "\r<label> [####    ]  42%  17/40  about 0:12 left".
#include "cli/ProgressLine.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {
// Width of the bar in characters, not counting the brackets.
constexpr int C_BarWidth = 24;
// Smallest gap between intermediate redraws; a completed snapshot always draws.
constexpr qint64 C_RedrawEveryMs = 100;
} // namespace

// The observer is added only on a terminal. Otherwise FObserverId stays 0 and the destructor skips
// RemoveObserver.
ProgressLine::ProgressLine(TNV_Win7TaskBar_ProgressMgr& Manager, const QString& Label)
    : FManager(Manager), FLabel(Label)
{
    FStarted.start();
    if (IsTerminal())
        FObserverId = FManager.AddObserver([this](const ProgressSnapshot& snapshot) { Draw(snapshot); });
}

ProgressLine::~ProgressLine()
{
    if (FObserverId != 0)
        FManager.RemoveObserver(FObserverId);
    Erase();
}

bool ProgressLine::IsTerminal()
{
    return ::isatty(STDERR_FILENO) == 1;
}

void ProgressLine::Draw(const ProgressSnapshot& Snapshot)
{
    if (!Snapshot.hasTasks || Snapshot.total == 0)
        return;
    const qint64 now = FStarted.elapsed();
    const bool done = Snapshot.completed >= Snapshot.total;
    // FLastDrawnMs starts at -1, so the first usable snapshot always draws.
    if (!done && FLastDrawnMs >= 0 && now - FLastDrawnMs < C_RedrawEveryMs)
        return;
    FLastDrawnMs = now;

    const double fraction = std::min(1.0, static_cast<double>(Snapshot.completed) / Snapshot.total);
    // For example, 17 of 40 gives a fraction of 0.425, which fills 10 of 24 cells (10.2 truncated)
    // and shows 42%.
    const int filled = static_cast<int>(fraction * C_BarWidth);
    QString line = QStringLiteral("\r%1 [%2%3] %4%")
                       .arg(FLabel, QString(filled, QLatin1Char('#')), QString(C_BarWidth - filled, QLatin1Char(' ')))
                       .arg(static_cast<int>(fraction * 100), 3);
    // The innermost task counts the packages of the phase running now.
    line += QStringLiteral("  %1/%2").arg(Snapshot.innerDone).arg(Snapshot.innerTotal);
    // The estimate waits for more than 1% done and more than one second elapsed. Example: 8000 ms
    // at 0.4 projects a 20 s total, so 12 s are left and "0:12" is shown.
    if (fraction > 0.01 && now > 1000) {
        const qint64 left = static_cast<qint64>(now / fraction * (1.0 - fraction) / 1000.0);
        line += QStringLiteral("  about %1 left").arg(FormatSeconds(left));
    }
    // Clears the rest of the terminal line, so a shorter line leaves no characters from the
    // previous one.
    line += QStringLiteral("\x1b[K");
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    FDrawn = true;
}

void ProgressLine::Erase()
{
    if (!FDrawn)
        return;
    std::fputs("\r\x1b[K", stderr);
    std::fflush(stderr);
    FDrawn = false;
}

// For example, 3725 becomes "1:02:05" and 72 becomes "1:12".
QString ProgressLine::FormatSeconds(qint64 Seconds)
{
    if (Seconds >= 3600)
        return QStringLiteral("%1:%2:%3")
            .arg(Seconds / 3600)
            .arg(Seconds / 60 % 60, 2, 10, QLatin1Char('0'))
            .arg(Seconds % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(Seconds / 60).arg(Seconds % 60, 2, 10, QLatin1Char('0'));
}
