// Which file a path or descriptor names and which state of it: enough to see
// that another program replaced or rewrote a file since we looked at it.
#pragma once

#include <QByteArray>
#include <QtGlobal>

struct FileIdentity
{
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = -1; // -1: the file could not be examined
    qint64 modifiedSeconds = 0;
    qint64 modifiedNanoseconds = 0;

    bool IsValid() const { return size >= 0; }
    bool operator==(const FileIdentity&) const = default;

    static FileIdentity OfDescriptor(int fd);
    // Follows symbolic links: the identity of the file the path leads to.
    static FileIdentity OfPath(const QByteArray& path);
};
