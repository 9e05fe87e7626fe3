// One readdir pass: the entry types come with the listing, so only links and
// entries of unknown type need a stat call.
#include "platform/FolderFileNames.h"

#include <QDirIterator>
#include <QFile>

#include <memory>
#include <vector>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <sys/stat.h>
#endif

FolderFileNames::FolderFileNames(const QByteArray& folder)
{
    std::vector<size_t> ends;
#ifdef Q_OS_UNIX
    // Names stay the bytes the file system holds (UTF-8 for Qt on Linux).
    const QByteArray path = QFile::encodeName(QString::fromUtf8(folder));
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(path.constData()), ::closedir);
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir.get())) {
        bool isFile = entry->d_type == DT_REG;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat info = {};
            const QByteArray full = path + '/' + entry->d_name;
            isFile = ::stat(full.constData(), &info) == 0 && S_ISREG(info.st_mode);
        }
        if (isFile) {
            FBytes += entry->d_name;
            ends.push_back(FBytes.size());
        }
    }
#else
    QDirIterator entries(QString::fromUtf8(folder), QDir::Files | QDir::Hidden | QDir::System);
    while (entries.hasNext()) {
        entries.next();
        FBytes += entries.fileName().toStdString();
        ends.push_back(FBytes.size());
    }
#endif
    FNames.reserve(ends.size());
    size_t start = 0;
    for (const size_t end : ends) {
        FNames.emplace(FBytes.data() + start, end - start);
        start = end;
    }
}
