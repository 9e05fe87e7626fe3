// SmallDisk: mount(2) of a size-limited tmpfs on a temporary folder.
#include "support/SmallDisk.h"

#include <QFile>
#include <sys/mount.h>

SmallDisk::SmallDisk(int kilobytes)
{
    if (!FDir.isValid())
        return;
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k";
    // The mount fails without the needed privileges or a valid folder, leaving FMounted false;
    // kilobytes = 64 gives the option "size=64k".
    FMounted = ::mount("tmpfs", QFile::encodeName(FDir.path()).constData(), "tmpfs", 0, options.constData()) == 0;
}

SmallDisk::~SmallDisk()
{
    // Detached, so it succeeds even with files still open; members are destroyed after this body,
    // so the unmount comes before the folder is removed.
    if (FMounted)
        ::umount2(QFile::encodeName(FDir.path()).constData(), MNT_DETACH);
}

bool SmallDisk::remountReadOnly()
{
    return FMounted &&
           ::mount("tmpfs", QFile::encodeName(FDir.path()).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}
