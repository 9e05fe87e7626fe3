// Whether another program has a file open for editing: the test that, on
// Windows, is an exclusive open failing with a sharing violation.
#pragma once

#include <QString>

class FileLockProbe
{
public:
    // True when an Office lock file "~$name" or a LibreOffice lock file
    // ".~lock.name#" lies beside the file, or another open file description
    // holds a flock() or fcntl() lock on it. A file that cannot be opened for
    // reading and writing counts as in use too.
    static bool IsInUse(const QString& fileName);

    // The lock files an office program leaves beside `fileName` while it edits it.
    static QString OfficeLockFileName(const QString& fileName);
    static QString LibreOfficeLockFileName(const QString& fileName);
};
