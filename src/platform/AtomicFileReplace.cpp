// Linux implementation: O_TMPFILE (or mkostemp where unsupported), fsync,
// link under a hidden name, rename(2) over the target, fsync of the folder.
#include "platform/AtomicFileReplace.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

constexpr qint64 ChunkSize = 1 << 20;

bool WriteAll(int fd, const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

QByteArray HiddenTempName(const QByteArray& folder, const QByteArray& baseName)
{
    const quint32 salt = QRandomGenerator::global()->generate();
    return folder + "/.~" + baseName + "." + QByteArray::number(salt, 16) + ".tmp";
}

// One temporary file: unnamed until Publish(), removed unless published.
class TempFile
{
public:
    TempFile(QByteArray folder, QByteArray baseName) : FFolder(std::move(folder)), FBaseName(std::move(baseName)) {}
    ~TempFile()
    {
        if (FFd >= 0) {
            ::close(FFd);
        }
        if (!FName.isEmpty()) {
            ::unlink(FName.constData());
        }
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    bool Create(mode_t mode)
    {
        FFd = ::open(FFolder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        if (FFd >= 0) {
            return true;
        }
        // Some file systems have no unnamed files: fall back to a hidden name.
        QByteArray pattern = FFolder + "/.~" + FBaseName + ".XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        FFd = ::mkostemp(buffer.data(), O_CLOEXEC);
        if (FFd < 0) {
            return false;
        }
        FName = QByteArray(buffer.data());
        return true;
    }

    int fd() const { return FFd; }

    // Gives the file a name (if it has none yet) and renames it over target.
    bool Publish(const QByteArray& target)
    {
        if (FName.isEmpty()) {
            const QByteArray procPath = "/proc/self/fd/" + QByteArray::number(FFd);
            for (int attempt = 0; attempt < 16 && FName.isEmpty(); ++attempt) {
                const QByteArray name = HiddenTempName(FFolder, FBaseName);
                if (::linkat(AT_FDCWD, procPath.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0) {
                    FName = name;
                } else if (errno != EEXIST) {
                    return false;
                }
            }
            if (FName.isEmpty()) {
                return false;
            }
        }
        if (::rename(FName.constData(), target.constData()) != 0) {
            return false;
        }
        FName.clear();
        return true;
    }

private:
    QByteArray FFolder;
    QByteArray FBaseName;
    QByteArray FName; // empty while unnamed or once renamed
    int FFd = -1;
};

void SyncFolder(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

bool AtomicFileReplace::Replace(const QString& target, const ChunkReader& read)
{
    const QFileInfo info(target);
    const QByteArray targetPath = QFile::encodeName(info.absoluteFilePath());
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    struct stat original = {};
    if (::stat(targetPath.constData(), &original) != 0 || !S_ISREG(original.st_mode)) {
        return false;
    }
    const mode_t mode = original.st_mode & 07777;

    TempFile temp(folder, QFile::encodeName(info.fileName()));
    if (!temp.Create(S_IRUSR | S_IWUSR)) {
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
        if (!WriteAll(temp.fd(), buffer.data(), count)) {
            return false;
        }
    }
    // The owner can only be kept by a privileged process; a failure there is
    // not a reason to give up, the mode is.
    if (::fchown(temp.fd(), original.st_uid, original.st_gid) != 0) {
        errno = 0;
    }
    if (::fchmod(temp.fd(), mode) != 0 || ::fsync(temp.fd()) != 0) {
        return false;
    }
    if (!temp.Publish(targetPath)) {
        return false;
    }
    SyncFolder(folder);
    return true;
}
