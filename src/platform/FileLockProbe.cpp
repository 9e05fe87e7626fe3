// Linux in-use test: office lock files beside the package, then the advisory
// locks (flock and fcntl) that office suites and other tools take.
#include "platform/FileLockProbe.h"

#include "platform/UniqueFd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

bool HeldByOtherDescription(int fd)
{
    // flock() locks from any other open of the file conflict with ours.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        return errno == EWOULDBLOCK || errno == EAGAIN;
    }
    ::flock(fd, LOCK_UN);
    // Open-file-description locks also see classic POSIX record locks,
    // including those of this very process taken through another descriptor.
    struct flock probe = {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = 0;
    probe.l_len = 0;
    if (::fcntl(fd, F_OFD_GETLK, &probe) != 0) {
        return false;
    }
    return probe.l_type != F_UNLCK;
}

} // namespace

QString FileLockProbe::OfficeLockFileName(const QString& fileName)
{
    const QFileInfo info(fileName);
    return info.dir().filePath(QStringLiteral("~$") + info.fileName());
}

QString FileLockProbe::LibreOfficeLockFileName(const QString& fileName)
{
    const QFileInfo info(fileName);
    return info.dir().filePath(QStringLiteral(".~lock.") + info.fileName() + QLatin1Char('#'));
}

bool FileLockProbe::IsInUse(const QString& fileName)
{
    if (QFileInfo::exists(OfficeLockFileName(fileName)) || QFileInfo::exists(LibreOfficeLockFileName(fileName))) {
        return true;
    }
    const QByteArray path = QFile::encodeName(fileName);
    const UniqueFd fd(::open(path.constData(), O_RDWR | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        return true;
    }
    return HeldByOtherDescription(fd.get());
}
