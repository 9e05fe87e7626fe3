// RecycleBin on Linux: the freedesktop.org trash, written here rather than
// through QFile::moveToTrash, which in some Qt versions moves the file into
// the current folder when the trash folder cannot be set up.
#include "platform/RecycleBin.h"

#include "platform/UniqueFd.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Lstat on `a` judges a symbolic link by its own device, and stat on `b` judges the folder a link
// leads to. Any failed call answers false.
bool sameDevice(const QByteArray& a, const QByteArray& b)
{
    struct stat sa
    {
    }, sb{};
    return ::lstat(a.constData(), &sa) == 0 && ::stat(b.constData(), &sb) == 0 && sa.st_dev == sb.st_dev;
}

// Creates <dir>/files and <dir>/info, owner-only, and checks that they are ours.
bool prepareTrash(const QString& dir)
{
    // The empty suffix comes first, so the trash folder exists before its files and info folders
    // are made.
    for (const QString& sub : {QString(), QStringLiteral("/files"), QStringLiteral("/info")}) {
        const QByteArray path = QFile::encodeName(dir + sub);
        // An existing folder is accepted, but it keeps its own mode; only the checks below vet it.
        if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
            return false;
        struct stat st
        {
        };
        // Lstat rejects a symbolic link planted at the path, and the uid check rejects a folder
        // that another user made.
        if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
            return false;
    }
    return true;
}

// Answers empty when there is no data location or it cannot be created.
QString homeTrash()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty() || !QDir().mkpath(data))
        return {};
    return data + QStringLiteral("/Trash");
}

// The mount point of a path: the last ancestor on the same device.
QString topDirectory(const QString& path)
{
    // The walk stops at the root, where the parent of "/" is "/" itself, or at the first parent on
    // another device.
    QString current = QFileInfo(path).absolutePath();
    for (;;) {
        const QString parent = QFileInfo(current).absolutePath();
        if (parent == current || !sameDevice(QFile::encodeName(current), QFile::encodeName(parent)))
            return current;
        current = parent;
    }
}

// Where a file of this path goes: the home trash on the home device, else the
// trash at the top of the file's own file system (a rename never crosses devices).
QString trashFor(const QString& absolute, bool& relativeToTop, QString& top)
{
    const QString home = homeTrash();
    relativeToTop = false;
    // The home trash is used only when the file lies on its device, because the move below is a
    // rename and cannot cross devices.
    if (!home.isEmpty() && prepareTrash(home) && sameDevice(QFile::encodeName(absolute), QFile::encodeName(home)))
        return home;
    top = topDirectory(absolute);
    const QString uid = QString::number(::getuid());
    const QByteArray shared = QFile::encodeName(top + QStringLiteral("/.Trash"));
    struct stat st
    {
    };
    // A shared .Trash counts only if it is a real directory with the sticky bit set; otherwise the
    // per-user .Trash-uid is tried.
    if (::lstat(shared.constData(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) {
        const QString candidate = top + QStringLiteral("/.Trash/") + uid;
        if (prepareTrash(candidate)) {
            relativeToTop = true;
            return candidate;
        }
    }
    const QString own = top + QStringLiteral("/.Trash-") + uid;
    if (prepareTrash(own)) {
        relativeToTop = true;
        return own;
    }
    return {};
}

QByteArray trashInfo(const QString& originalPath)
{
    // Slashes stay unencoded in Path. Left(19) keeps the date and time to the second and drops any
    // zone offset.
    const QByteArray encoded = QUrl::toPercentEncoding(originalPath, "/");
    return "[Trash Info]\nPath=" + encoded +
           "\nDeletionDate=" + QDateTime::currentDateTime().toString(Qt::ISODate).left(19).toUtf8() + "\n";
}

// Reserves info/<name>.trashinfo exclusively, trying "name 2", "name 3", ...
QString reserveName(const QString& trash, const QString& fileName, const QByteArray& info)
{
    const QFileInfo parts(fileName);
    // "report.final.pptx" splits into "report.final" and ".pptx", so the second try is
    // "report.final 2.pptx". ".bashrc" has an empty complete base name and becomes ".bashrc 2".
    const QString base = parts.completeBaseName().isEmpty() ? fileName : parts.completeBaseName();
    const QString suffix = parts.completeBaseName().isEmpty() ? QString() : QStringLiteral(".") + parts.suffix();
    for (int n = 1; n < 100000; ++n) {
        const QString name = n == 1 ? fileName : QStringLiteral("%1 %2%3").arg(base).arg(n).arg(suffix);
        const QByteArray infoPath = QFile::encodeName(trash + QStringLiteral("/info/") + name + ".trashinfo");
        // O_EXCL makes the reservation atomic: a name another process holds fails with EEXIST, and
        // the next number is tried.
        UniqueFd fd(::open(infoPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (!fd.valid()) {
            if (errno == EEXIST)
                continue;
            return {};
        }
        const bool written = ::write(fd.get(), info.constData(), static_cast<size_t>(info.size())) == info.size();
        fd.reset();
        // The name must be free under files too. A clash removes the reservation and moves on,
        // while a failed write gives up.
        if (!written || QFileInfo::exists(trash + QStringLiteral("/files/") + name)) {
            ::unlink(infoPath.constData());
            if (written)
                continue;
            return {};
        }
        return name;
    }
    return {};
}

} // namespace

bool RecycleBin::MoveToTrash(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    // A dangling symbolic link does not exist by QFileInfo's test, yet it can still be trashed.
    if (!info.exists() && !info.isSymLink())
        return false;
    const QString absolute = info.absoluteFilePath();
    bool relativeToTop = false;
    QString top;
    const QString trash = trashFor(absolute, relativeToTop, top);
    if (trash.isEmpty())
        return false;
    // Trashes at the top of a file system record Path relative to that top; the home trash records
    // it absolute.
    const QString recorded = relativeToTop ? QDir(top).relativeFilePath(absolute) : absolute;
    const QString name = reserveName(trash, info.fileName(), trashInfo(recorded));
    if (name.isEmpty())
        return false;
    const QByteArray target = QFile::encodeName(trash + QStringLiteral("/files/") + name);
    // RENAME_NOREPLACE never overwrites an entry. Where the file system rejects the flag with
    // EINVAL, link then unlink does the same, since link fails on an existing name. On any failure
    // the info file is removed so that no entry is left without its file.
    if (::renameat2(AT_FDCWD, QFile::encodeName(absolute).constData(), AT_FDCWD, target.constData(),
                    RENAME_NOREPLACE) == 0 ||
        (errno == EINVAL && ::link(QFile::encodeName(absolute).constData(), target.constData()) == 0 &&
         ::unlink(QFile::encodeName(absolute).constData()) == 0))
        return true;
    ::unlink(QFile::encodeName(trash + QStringLiteral("/info/") + name + ".trashinfo").constData());
    return false;
}

bool RecycleBin::Open()
{
    // The desktop's trash: URL comes first; without a handler for it, the home trash's files
    // folder is opened instead.
    if (QDesktopServices::openUrl(QUrl(QStringLiteral("trash:/"))))
        return true;
    const QString trash = homeTrash();
    if (trash.isEmpty() || !prepareTrash(trash))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(trash + QStringLiteral("/files")));
}
