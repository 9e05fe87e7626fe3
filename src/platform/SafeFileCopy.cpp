// SafeFileCopy on POSIX: copy_file_range into a temporary file, then
// renameat2(RENAME_NOREPLACE), link() or rename() into place.
#include "platform/SafeFileCopy.h"

#include "platform/UniqueFd.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <memory>

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes a descriptor and, unless released, removes the file it was created as.
class TempFile
{
public:
    TempFile(int fd, QByteArray path) : FFd(fd), FPath(std::move(path)) {}
    ~TempFile()
    {
        FFd.reset();
        if (!FPath.isEmpty())
            ::unlink(FPath.constData());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    int fd() const { return FFd.get(); }
    const QByteArray& path() const { return FPath; }
    bool close() { return FFd.close(); }
    void release() { FPath.clear(); }

private:
    UniqueFd FFd;
    QByteArray FPath;
};

bool writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Copies the source's `size` bytes and answers whether exactly that many
// arrived: a copy that ends early must never be taken for the package.
bool copyContents(int from, int to, off_t size)
{
    // copy_file_range lets the kernel (or the file system, by reflink) do the work.
    off_t done = 0;
    while (done < size) {
        const ssize_t copied = ::copy_file_range(from, nullptr, to, nullptr, static_cast<size_t>(size - done), 0);
        if (copied < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)
                break;
            return false;
        }
        // 0 before the end: some file systems answer so instead of an error,
        // and a source that shrank meanwhile does too. User space tells which.
        if (copied == 0)
            break;
        done += copied;
    }
    // Whatever the kernel did not copy goes through user space, from where it
    // stopped (both file offsets moved with it).
    if (done < size) {
        static constexpr size_t bufferSize = 1 << 20;
        const std::unique_ptr<char[]> buffer(new char[bufferSize]);
        for (;;) {
            const ssize_t got = ::read(from, buffer.get(), bufferSize);
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            if (got == 0)
                break;
            if (!writeAll(to, buffer.get(), static_cast<size_t>(got)))
                return false;
            done += got;
        }
    }
    struct stat written
    {
    };
    return done == size && ::fstat(to, &written) == 0 && written.st_size == size;
}

// Gives the temporary file the destination name without ever replacing a file.
bool placeWithoutReplacing(const QByteArray& temp, const QByteArray& destination)
{
    if (::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, destination.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return false;
    // File systems without RENAME_NOREPLACE: a hard link fails on an existing name too.
    if (::link(temp.constData(), destination.constData()) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    // No hard links either (FAT, exFAT): reserve the name exclusively, then
    // replace our own empty reservation.
    UniqueFd reserved(::open(destination.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!reserved.valid())
        return false;
    reserved.close();
    if (::rename(temp.constData(), destination.constData()) == 0)
        return true;
    ::unlink(destination.constData());
    return false;
}

QByteArray temporaryNameIn(const QString& folder)
{
    const quint64 salt = QRandomGenerator::global()->generate64();
    return QFile::encodeName(folder + u'/' + QString::fromLatin1(SafeFileCopy::TempPrefix) + QString::number(salt, 36) +
                             QStringLiteral(".tmp"));
}

} // namespace

bool SafeFileCopy::Snapshot(const QString& source, const QString& destination)
{
    if (source.isEmpty() || destination.isEmpty())
        return false;
    // Through a symbolic link, the file it names: a link to the link would
    // show the new bytes once the file is replaced.
    const LinkResult linked = LinkOver(source, destination, AT_SYMLINK_FOLLOW);
    if (linked != LinkResult::NoLinks)
        return linked == LinkResult::Placed;
    return CopyFile(source, destination, Mode::Overwrite, false);
}

bool SafeFileCopy::Copy(const QString& source, const QString& destination, Mode mode)
{
    return CopyFile(source, destination, mode, mode == Mode::Overwrite);
}

bool SafeFileCopy::LinkOrCopy(const QString& source, const QString& destination, Mode mode)
{
    if (source.isEmpty() || destination.isEmpty())
        return false;
    if (mode == Mode::FailIfExists) {
        if (::link(QFile::encodeName(source).constData(), QFile::encodeName(destination).constData()) == 0)
            return true;
        if (errno == EEXIST)
            return false;
    } else {
        const LinkResult linked = LinkOver(source, destination, 0);
        if (linked != LinkResult::NoLinks)
            return linked == LinkResult::Placed;
    }
    // No hard links here (FAT, exFAT, another device): a copy, which reports
    // its own failures.
    return CopyFile(source, destination, mode, true);
}

SafeFileCopy::LinkResult SafeFileCopy::LinkOver(const QString& source, const QString& destination, int linkFlags)
{
    const QByteArray sourcePath = QFile::encodeName(source);
    const QString folder = QFileInfo(destination).absolutePath();
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QByteArray temp = temporaryNameIn(folder);
        if (::linkat(AT_FDCWD, sourcePath.constData(), AT_FDCWD, temp.constData(), linkFlags) == 0) {
            const bool placed = ::rename(temp.constData(), QFile::encodeName(destination).constData()) == 0;
            // rename() between two links of one file succeeds without doing
            // anything (a second link of a file nothing has changed since the
            // first): the temporary name is still there.
            ::unlink(temp.constData());
            return placed ? LinkResult::Placed : LinkResult::Failed;
        }
        if (errno != EEXIST)
            break;
    }
    return LinkResult::NoLinks;
}

bool SafeFileCopy::CopyFile(const QString& source, const QString& destination, Mode mode, bool flush)
{
    if (source.isEmpty() || destination.isEmpty())
        return false;
    const QByteArray destinationPath = QFile::encodeName(destination);
    if (mode == Mode::FailIfExists && ::access(destinationPath.constData(), F_OK) == 0)
        return false;

    const UniqueFd in(::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC));
    struct stat sourceStat
    {
    };
    if (in.get() < 0 || ::fstat(in.get(), &sourceStat) != 0 || !S_ISREG(sourceStat.st_mode))
        return false;

    const QString folder = QFileInfo(destination).absolutePath();
    int fd = -1;
    QByteArray tempPath;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        tempPath = temporaryNameIn(folder);
        fd = ::open(tempPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    TempFile temp(fd, tempPath);

    if (!copyContents(in.get(), temp.fd(), sourceStat.st_size))
        return false;
    ::fchmod(temp.fd(), sourceStat.st_mode & 07777);
    const struct timespec times[2] = {sourceStat.st_atim, sourceStat.st_mtim};
    ::futimens(temp.fd(), times);
    // Replacing a file must never leave a half-written one after a crash.
    if (flush && ::fsync(temp.fd()) != 0)
        return false;
    if (!temp.close())
        return false;

    if (mode == Mode::Overwrite) {
        if (::rename(temp.path().constData(), destinationPath.constData()) != 0)
            return false;
        temp.release();
        return true;
    }
    if (!placeWithoutReplacing(temp.path(), destinationPath))
        return false;
    // After link() the temporary name still exists; TempFile removes it. After
    // a rename it is already gone and the unlink is a harmless no-op.
    return true;
}
