// The class-level file operations of TNV_FileList_Obj. Copies never replace a
// file unless asked to, and a deletion goes to the recycle bin, so a package
// always survives in at least one place.
#include "library/NV_FileList_Obj.h"

#include "common/PathJoin.h"
#include "library/FolderNameBook.h"
#include "platform/RecycleBin.h"
#include "platform/SafeFileCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The copies that look for a free name never replace what holds the name.
constexpr bool NeverOverwrite = false;

bool exists(const QString& path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

bool systemCopy(const QString& source, const QString& destination, bool overwrite)
{
    return SafeFileCopy::Copy(source, destination,
                              overwrite ? SafeFileCopy::Mode::Overwrite : SafeFileCopy::Mode::FailIfExists);
}

void removeBackupDirIfEmpty(const QString& sourceFile)
{
    QDir().rmdir(TNV_LibraryLayout::GetBackupDirOfFile(sourceFile));
}

} // namespace

QString TNV_FileList_Obj::FolderOf(const QString& Path)
{
    return FolderOfPath(Path);
}

QString TNV_FileList_Obj::NameOf(const QString& Path)
{
    return NameOfPath(Path);
}

bool TNV_FileList_Obj::NV_CopyFile(const QString& SourceFile, QString& DestFile, FolderNameBook* Names)
{
    if (SourceFile.isEmpty() || DestFile.isEmpty() || !exists(SourceFile))
        return false;
    FolderNameBook ownNames; // a single copy lists the folder only on a collision
    FolderNameBook& names = Names != nullptr ? *Names : ownNames;
    if (Names != nullptr ? !names.Exists(DestFile) : !exists(DestFile)) {
        if (systemCopy(SourceFile, DestFile, NeverOverwrite)) {
            if (Names != nullptr)
                names.Added(DestFile);
            return true;
        }
        if (!exists(DestFile))
            return false;
        names.Added(DestFile); // taken by someone else since the listing
    }

    const QString folder = FolderOf(DestFile);
    const QString name = NameOf(DestFile);
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString base = dot < 0 ? name : name.left(dot);
    const QString extension = dot < 0 ? QString() : name.mid(dot);
    // The existing DestFile is one of the folder's n entries, so one of n
    // candidates is free unless the folder changes meanwhile (a name found
    // taken by someone else since the listing counts as one more entry).
    // Numbers below the first one worth trying are known to be taken: the
    // first free number is the same as counting from 1.
    for (int i = names.FirstNumberToTry(folder, base, extension); i <= names.EntryCount(folder); ++i) {
        const QString candidate = QStringLiteral("%1/%2 (%3)%4").arg(folder, base).arg(i).arg(extension);
        if (names.Exists(candidate))
            continue;
        if (systemCopy(SourceFile, candidate, NeverOverwrite)) {
            names.Added(candidate);
            names.NumbersTakenUpTo(folder, base, extension, i);
            DestFile = candidate;
            return true;
        }
        if (!exists(candidate))
            return false;
        // Taken by someone else in the meantime: try the next number.
        names.Added(candidate);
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
                                   bool IsBackupExistsOverWrite, FolderNameBook* Names)
{
    if (!exists(SourceFile))
        return false;
    // Replacing a file by itself and then recycling it would lose it.
    if (!IsExistsRename && QFileInfo(SourceFile).absoluteFilePath() == QFileInfo(DestFile).absoluteFilePath())
        return false;
    const bool copied =
        IsExistsRename ? NV_CopyFile(SourceFile, DestFile, Names) : systemCopy(SourceFile, DestFile, IsExistsOverWrite);
    if (!copied || !exists(DestFile))
        return false;
    // A failed delete leaves the package in both places.
    const bool deleted =
        NV_DelectFile(SourceFile, IsRecycleBin, IsBackup, IsBackupExistsRename, IsBackupExistsOverWrite);
    if (deleted && Names != nullptr)
        Names->Removed(SourceFile);
    return deleted;
}
