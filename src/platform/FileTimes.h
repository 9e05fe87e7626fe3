// The three times of a file (creation, last write, last access) as local date-times.
// Creation is the birth time where the file system keeps one, else the change time.
#pragma once

#include <QDateTime>
#include <QString>

struct TFileTimes
{
    QDateTime CreationTime;
    QDateTime LastWriteTime;
    QDateTime LastAccessTime;
};

class FileTimes
{
public:
    // Opens the file for reading to take its times; false when it cannot be
    // opened or is not a regular file, and `times` is then left as it was.
    static bool Read(const QString& fileName, TFileTimes& times);
};
