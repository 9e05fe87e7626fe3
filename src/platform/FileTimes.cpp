// Linux file times through an open descriptor, so that a missing or unreadable
// file fails the same way the Windows open-for-reading does.
#include "platform/FileTimes.h"

#include <QFile>
#include <QFileInfo>

bool FileTimes::Read(const QString& fileName, TFileTimes& times)
{
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile()) {
        return false;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    QDateTime creation = file.fileTime(QFileDevice::FileBirthTime);
    if (!creation.isValid()) {
        creation = file.fileTime(QFileDevice::FileMetadataChangeTime);
    }
    const QDateTime lastWrite = file.fileTime(QFileDevice::FileModificationTime);
    const QDateTime lastAccess = file.fileTime(QFileDevice::FileAccessTime);
    if (!creation.isValid() || !lastWrite.isValid() || !lastAccess.isValid()) {
        return false;
    }
    times.CreationTime = creation.toLocalTime();
    times.LastWriteTime = lastWrite.toLocalTime();
    times.LastAccessTime = lastAccess.toLocalTime();
    return true;
}
