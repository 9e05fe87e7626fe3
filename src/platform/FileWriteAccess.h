// The read-only test for a file: on Windows the read-only attribute, here the
// lack of write permission.
#pragma once

#include <QString>

class FileWriteAccess
{
public:
    // True when this user may not write the file, or when no write bit is set
    // at all (so that a file marked read-only stays so even for root).
    static bool IsReadOnly(const QString& fileName);
};
