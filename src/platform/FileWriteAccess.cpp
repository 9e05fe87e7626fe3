// Linux read-only test through access(2) and the file's mode bits.
#include "platform/FileWriteAccess.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

bool FileWriteAccess::IsReadOnly(const QString& fileName)
{
    const QByteArray path = QFile::encodeName(fileName);
    struct stat info = {};
    if (::stat(path.constData(), &info) != 0) {
        return true;
    }
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        return true;
    }
    return ::access(path.constData(), W_OK) != 0;
}
