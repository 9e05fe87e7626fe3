// FileIdentity from stat(2): device, inode, size and the modification time to
// the nanosecond the file system keeps.
#include "platform/FileIdentity.h"

#include <sys/stat.h>

namespace {

FileIdentity FromStat(const struct stat& info)
{
    FileIdentity identity;
    identity.device = static_cast<quint64>(info.st_dev);
    identity.inode = static_cast<quint64>(info.st_ino);
    identity.size = static_cast<qint64>(info.st_size);
    identity.modifiedSeconds = static_cast<qint64>(info.st_mtim.tv_sec);
    identity.modifiedNanoseconds = static_cast<qint64>(info.st_mtim.tv_nsec);
    return identity;
}

} // namespace

FileIdentity FileIdentity::OfDescriptor(int fd)
{
    struct stat info = {};
    if (fd < 0 || ::fstat(fd, &info) != 0) {
        return {};
    }
    return FromStat(info);
}

FileIdentity FileIdentity::OfPath(const QByteArray& path)
{
    struct stat info = {};
    if (path.isEmpty() || ::stat(path.constData(), &info) != 0) {
        return {};
    }
    return FromStat(info);
}
