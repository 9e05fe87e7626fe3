// StaleTemporaryFiles on POSIX: the walk lists names only; each candidate is
// examined with lstat and removed with unlink, so a link is never followed.
#include "platform/StaleTemporaryFiles.h"

#include "platform/SafeFileCopy.h"

#include <QDirIterator>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>

namespace {

constexpr QLatin1StringView Suffix(".tmp");
// The random part of every name we make: base 36, hexadecimal or mkstemp's letters.
constexpr qsizetype LongestRandomPart = 20;

bool IsLetterOrDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

} // namespace

bool StaleTemporaryFiles::IsTemporaryName(QStringView fileName)
{
    const QLatin1StringView prefix(SafeFileCopy::TempPrefix);
    if (!fileName.startsWith(prefix) || !fileName.endsWith(Suffix)) {
        return false;
    }
    const QStringView random = fileName.mid(prefix.size(), fileName.size() - prefix.size() - Suffix.size());
    return !random.isEmpty() && random.size() <= LongestRandomPart &&
           std::all_of(random.begin(), random.end(), IsLetterOrDigit);
}

int StaleTemporaryFiles::RemoveBelow(const QString& folder, std::chrono::seconds age)
{
    const std::time_t before = std::time(nullptr) - static_cast<std::time_t>(age.count());
    const QString pattern = QLatin1StringView(SafeFileCopy::TempPrefix) + u'*' + Suffix;
    QDirIterator walk(folder, {pattern}, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    int removed = 0;
    while (walk.hasNext()) {
        const QString file = walk.next();
        if (!IsTemporaryName(walk.fileName())) {
            continue;
        }
        const QByteArray path = QFile::encodeName(file);
        struct stat info = {};
        if (::lstat(path.constData(), &info) == 0 && S_ISREG(info.st_mode) && info.st_mtim.tv_sec < before &&
            ::unlink(path.constData()) == 0) {
            ++removed;
        }
    }
    return removed;
}
