// IsRaise and its start-up test.
#include "common/DebugMode.h"

#include <QFileInfo>

std::atomic<bool> IsRaise{false};

void InitDebugMode(const QString& programFolder)
{
    IsRaise = QFileInfo::exists(programFolder + QStringLiteral("/DebugMode.o"));
}
