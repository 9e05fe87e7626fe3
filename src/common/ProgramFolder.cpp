// ProgramFolder: QCoreApplication's idea of the executable's folder.
#include "common/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutex>

namespace {
QMutex overrideMutex;
QString overrideFolder;
} // namespace

QString ProgramFolder::Path()
{
    {
        QMutexLocker lock(&overrideMutex);
        if (!overrideFolder.isEmpty())
            return overrideFolder;
    }
    return QCoreApplication::applicationDirPath();
}

void ProgramFolder::SetOverride(const QString& folder)
{
    QMutexLocker lock(&overrideMutex);
    overrideFolder = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}
