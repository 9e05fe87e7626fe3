// A tiny tmpfs mounted for one test, to see how code behaves on a full disk.
// Needs root (as in CI); isMounted() is false elsewhere and the test skips.
#pragma once

#include <QString>
#include <QTemporaryDir>

class SmallDisk
{
public:
    explicit SmallDisk(int kilobytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool isMounted() const { return FMounted; }
    // Mounts it again read-only (what a read-only library folder looks like even to root).
    bool remountReadOnly();
    QString path() const { return FDir.path(); }

private:
    QTemporaryDir FDir;
    bool FMounted = false;
};
