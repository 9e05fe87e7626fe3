// The class-level file operations of TNV_FileList_Obj. Copies never replace a
// file unless asked to, and a deletion goes to the recycle bin, so a package
// always survives in at least one place.
#include "library/NV_FileList_Obj.h"

#include "common/PathJoin.h"
#include "platform/RecycleBin.h"
#include "platform/SafeFileCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

bool exists(const QString& path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

bool systemCopy(const QString& source, const QString& destination, bool overwrite)
{
    return SafeFileCopy::Copy(source, destination,
                              overwrite ? SafeFileCopy::Mode::Overwrite : SafeFileCopy::Mode::FailIfExists);
}

int countEntries(const QString& folder)
{
    return static_cast<int>(
        QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).size());
}

void removeBackupDirIfEmpty(const QString& sourceFile)
{
    QDir().rmdir(TNV_LibraryLayout::GetBackupDirOfFile(sourceFile));
}

} // namespace

QString TNV_FileList_Obj::FolderOf(const QString& Path)
{
    const qsizetype cut = LastPathSeparator(Path);
    return cut < 0 ? QString() : (cut == 0 ? QStringLiteral("/") : Path.left(cut));
}

QString TNV_FileList_Obj::NameOf(const QString& Path)
{
    return Path.mid(LastPathSeparator(Path) + 1);
}

bool TNV_FileList_Obj::NV_CopyFile(const QString& SourceFile, QString& DestFile)
{
    if (SourceFile.isEmpty() || DestFile.isEmpty() || !exists(SourceFile))
        return false;
    if (!exists(DestFile))
        return systemCopy(SourceFile, DestFile, false);

    const QString folder = FolderOf(DestFile);
    const QString name = NameOf(DestFile);
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString base = dot < 0 ? name : name.left(dot);
    const QString extension = dot < 0 ? QString() : name.mid(dot);
    // The existing DestFile is one of the folder's n entries, so one of n
    // candidates is free unless the folder changes meanwhile.
    const int entries = countEntries(folder);
    for (int i = 1; i <= entries; ++i) {
        const QString candidate = QStringLiteral("%1/%2 (%3)%4").arg(folder, base).arg(i).arg(extension);
        if (exists(candidate))
            continue;
        if (systemCopy(SourceFile, candidate, false)) {
            DestFile = candidate;
            return true;
        }
        // Taken by someone else in the meantime: try the next number.
        if (!exists(candidate))
            return false;
    }
    return false;
}

bool TNV_FileList_Obj::NV_DelectFile(const QString& SourceFile, bool IsRecycleBin, bool IsBackup,
                                     bool IsBackupExistsRename, bool IsBackupExistsOverWrite)
{
    if (!exists(SourceFile))
        return false;
    if (IsBackup) {
        QString backup = GetBackupFileName(SourceFile);
        QDir().mkpath(FolderOf(backup));
        if (IsBackupExistsRename)
            NV_CopyFile(SourceFile, backup);
        else
            systemCopy(SourceFile, backup, IsBackupExistsOverWrite);
    }
    if (IsRecycleBin)
        return RecycleBin::MoveToTrash(SourceFile);
    return QFile::remove(SourceFile);
}

void TNV_FileList_Obj::NV_DeleteBackupFile(const QString& SourceFile, bool IsRmBackupDirEmpty)
{
    const QString backup = GetBackupFileName(SourceFile);
    if (exists(backup))
        QFile::remove(backup);
    if (IsRmBackupDirEmpty)
        removeBackupDirIfEmpty(SourceFile);
}

bool TNV_FileList_Obj::NV_BackupRecover(QString& SourceFile, bool IsExistsRename, bool IsExistsOverWrite,
                                        bool IsDeleteBackupFile, bool IsRmBackupDirEmpty)
{
    const QString backup = GetBackupFileName(SourceFile);
    if (!exists(backup))
        return false;
    const bool copied =
        IsExistsRename ? NV_CopyFile(backup, SourceFile) : systemCopy(backup, SourceFile, IsExistsOverWrite);
    if (copied && IsDeleteBackupFile)
        QFile::remove(backup);
    if (IsRmBackupDirEmpty)
        removeBackupDirIfEmpty(SourceFile);
    return copied;
}

bool TNV_FileList_Obj::NV_MoveFile(const QString& SourceFile, QString& DestFile, bool IsExistsRename,
                                   bool IsExistsOverWrite, bool IsRecycleBin, bool IsBackup, bool IsBackupExistsRename,
                                   bool IsBackupExistsOverWrite)
{
    if (!exists(SourceFile))
        return false;
    // Replacing a file by itself and then recycling it would lose it.
    if (!IsExistsRename && QFileInfo(SourceFile).absoluteFilePath() == QFileInfo(DestFile).absoluteFilePath())
        return false;
    const bool copied =
        IsExistsRename ? NV_CopyFile(SourceFile, DestFile) : systemCopy(SourceFile, DestFile, IsExistsOverWrite);
    if (!copied || !exists(DestFile))
        return false;
    // A failed delete leaves the package in both places.
    return NV_DelectFile(SourceFile, IsRecycleBin, IsBackup, IsBackupExistsRename, IsBackupExistsOverWrite);
}
