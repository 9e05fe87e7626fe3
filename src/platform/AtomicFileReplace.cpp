// Linux implementation: O_TMPFILE (or mkostemp where unsupported), ranges of
// other files by copy_file_range(2), fsync, link under a hidden name,
// rename(2) over the target, fsync of the folder.
#include "platform/AtomicFileReplace.h"

#include "platform/SafeFileCopy.h"
#include "platform/UserAttributes.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace {

constexpr qint64 ChunkSize = 1 << 20;
constexpr qint64 WriteBufferSize = 1 << 20;
// Below this a range is read into the write buffer: two system calls for a
// small range would cost more than the copy.
constexpr qint64 SmallRangeSize = 64 * 1024;

void SyncFolder(const QByteArray& folder)
{
    const UniqueFd fd(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid()) {
        ::fsync(fd.get());
    }
}

} // namespace

AtomicFileReplace::AtomicFileReplace(const QString& target)
{
    // Through a symbolic link the file it names is replaced, and the link stays.
    const QFileInfo given(target);
    const QString canonical = given.canonicalFilePath();
    const QFileInfo info(canonical.isEmpty() ? given.absoluteFilePath() : canonical);
    FTarget = QFile::encodeName(info.absoluteFilePath());
    FFolder = QFile::encodeName(info.absolutePath());
}

AtomicFileReplace::~AtomicFileReplace()
{
    Discard();
}

bool AtomicFileReplace::Begin()
{
    Discard();
    struct stat original = {};
    if (::stat(FTarget.constData(), &original) != 0 || !S_ISREG(original.st_mode)) {
        return false;
    }
    FMode = original.st_mode & 07777;
    FOwner = original.st_uid;
    FGroup = original.st_gid;
    FFd.reset(::open(FFolder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, S_IRUSR | S_IWUSR));
    if (!FFd.valid()) {
        // Some file systems have no unnamed files: fall back to a hidden name
        // that a rescan recognises should a crash leave the file behind.
        const QByteArray pattern = FFolder + "/" + SafeFileCopy::TempPrefix + "XXXXXX.tmp";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        FFd.reset(::mkostemps(name.data(), 4, O_CLOEXEC));
        if (!FFd.valid()) {
            return false;
        }
        FTempName = QByteArray(name.data());
    }
    FPosition = 0;
    FSize = 0;
    FBuffer.clear();
    FBuffer.reserve(WriteBufferSize);
    FBufferStart = 0;
    return true;
}

bool AtomicFileReplace::Write(const char* data, qint64 size)
{
    if (!FFd.valid() || size < 0) {
        return false;
    }
    if (FPosition != FBufferStart + FBuffer.size() && !Flush()) {
        return false;
    }
    if (FBuffer.isEmpty()) {
        FBufferStart = FPosition;
    }
    FBuffer.append(data, size);
    FPosition += size;
    FSize = std::max(FSize, FPosition);
    return FBuffer.size() < WriteBufferSize || Flush();
}

bool AtomicFileReplace::CopyFrom(int sourceFd, qint64 offset, qint64 length)
{
    if (!FFd.valid() || sourceFd < 0 || offset < 0 || length < 0) {
        return false;
    }
    if (length <= SmallRangeSize) {
        return CopyThroughMemory(sourceFd, offset, length);
    }
    if (!Flush()) {
        return false;
    }
    loff_t from = offset;
    loff_t to = FPosition;
    qint64 remaining = length;
    while (remaining > 0) {
        const ssize_t copied = ::copy_file_range(sourceFd, &from, FFd.get(), &to,
                                                 static_cast<size_t>(std::min<qint64>(remaining, 1 << 30)), 0);
        if (copied < 0 && errno == EINTR) {
            continue;
        }
        if (copied < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP) &&
            remaining == length) {
            // Not between these files (older kernels, special file systems):
            // the same bytes through user space.
            return CopyThroughMemory(sourceFd, offset, length);
        }
        if (copied == 0) {
            // Some file systems answer 0 instead of an error: the rest through
            // user space, which refuses a source that really ends early.
            FPosition += length - remaining;
            FSize = std::max(FSize, FPosition);
            FBufferStart = FPosition;
            return CopyThroughMemory(sourceFd, from, remaining);
        }
        if (copied < 0) {
            return false;
        }
        remaining -= copied;
    }
    FPosition += length;
    FSize = std::max(FSize, FPosition);
    FBufferStart = FPosition;
    return true;
}

bool AtomicFileReplace::CopyThroughMemory(int sourceFd, qint64 offset, qint64 length)
{
    std::vector<char> buffer(static_cast<size_t>(std::min(length, ChunkSize)));
    qint64 done = 0;
    while (done < length) {
        const ssize_t got =
            ::pread(sourceFd, buffer.data(), static_cast<size_t>(std::min<qint64>(length - done, ChunkSize)),
                    static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0 || !Write(buffer.data(), got)) {
            return false;
        }
        done += got;
    }
    return true;
}

bool AtomicFileReplace::Flush()
{
    const char* data = FBuffer.constData();
    qint64 size = FBuffer.size();
    qint64 offset = FBufferStart;
    while (size > 0) {
        const ssize_t written = ::pwrite(FFd.get(), data, static_cast<size_t>(size), offset);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        size -= written;
        offset += written;
    }
    FBuffer.resize(0); // keeps the allocation for the next run of writes
    FBufferStart = FPosition;
    return true;
}

bool AtomicFileReplace::Seek(qint64 offset)
{
    if (!FFd.valid() || offset < 0) {
        return false;
    }
    FPosition = offset;
    return true;
}

bool AtomicFileReplace::Commit()
{
    if (!FFd.valid()) {
        return false;
    }
    // The owner can only be kept by a privileged process; failing there is
    // not a reason to give up, failing to keep the mode is.
    if (::fchown(FFd.get(), FOwner, FGroup) != 0) {
        errno = 0;
    }
    if (!Flush() || ::ftruncate(FFd.get(), FSize) != 0 || ::fchmod(FFd.get(), FMode) != 0 ||
        !UserAttributes::Copy(FTarget, FFd.get()) || ::fsync(FFd.get()) != 0 || !Publish()) {
        Discard();
        return false;
    }
    FFd.reset();
    SyncFolder(FFolder);
    return true;
}

bool AtomicFileReplace::Publish()
{
    if (FTempName.isEmpty()) {
        const QByteArray procPath = "/proc/self/fd/" + QByteArray::number(FFd.get());
        for (int attempt = 0; attempt < 16 && FTempName.isEmpty(); ++attempt) {
            const QByteArray name = FFolder + "/" + SafeFileCopy::TempPrefix +
                                    QByteArray::number(QRandomGenerator::global()->generate(), 16) + ".tmp";
            if (::linkat(AT_FDCWD, procPath.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0) {
                FTempName = name;
            } else if (errno != EEXIST) {
                return false;
            }
        }
        if (FTempName.isEmpty()) {
            return false;
        }
    }
    // Checked as late as possible: a program that saved the file meanwhile
    // must keep its save.
    if (!TargetUnchanged() || ::rename(FTempName.constData(), FTarget.constData()) != 0) {
        return false;
    }
    FTempName.clear();
    return true;
}

void AtomicFileReplace::RequireUnchanged(const FileIdentity& identity, int fd)
{
    FExpected = identity;
    FExpectedFd = fd;
}

bool AtomicFileReplace::TargetUnchanged() const
{
    if (!FExpected.IsValid()) {
        return true;
    }
    return FileIdentity::OfPath(FTarget) == FExpected &&
           (FExpectedFd < 0 || FileIdentity::OfDescriptor(FExpectedFd) == FExpected);
}

void AtomicFileReplace::Discard()
{
    FFd.reset();
    if (!FTempName.isEmpty()) {
        ::unlink(FTempName.constData());
        FTempName.clear();
    }
    FPosition = 0;
    FSize = 0;
    FBuffer.clear();
    FBufferStart = 0;
}

bool AtomicFileReplace::Replace(const QString& target, const ChunkReader& read)
{
    AtomicFileReplace replace(target);
    if (!replace.Begin()) {
        return false;
    }
    std::vector<char> buffer(ChunkSize);
    for (;;) {
        const qint64 count = read(buffer.data(), ChunkSize);
        if (count < 0) {
            return false;
        }
        if (count == 0) {
            break;
        }
        if (!replace.Write(buffer.data(), count)) {
            return false;
        }
    }
    return replace.Commit();
}
