// Export and removal of selected clips. A removal backs every package up
// before it goes to the recycle bin and only marks its row, so a stop brings
// everything back; a package whose backup cannot be made stays where it is.
// At the end exactly the backup copies this run made go.
#include "library/NV_PPTFile_Mgr.h"

#include "common/DebugMode.h"
#include "index/NV_DB_Mgr.h"
#include "library/ClipTextFollower.h"
#include "library/ScopedProgressTask.h"
#include "library/StoppableSelectionLoop.h"
#include "platform/FileLockProbe.h"
#include "platform/SafeFileCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {
// Delete_PPTInfo modes of the two-phase removal.
constexpr std::int16_t markDeleted = 0;
constexpr std::int16_t takeBackMarks = 1;
constexpr std::int16_t settleMarks = 2;

// The backup copy a removal needs before the package may go to the recycle
// bin. A hard link where possible: it needs no room on a full disk, and the
// recycle bin's rename keeps the very file the link names.
bool makeRemovalBackup(const QString& path)
{
    const QString backup = TNV_LibraryLayout::GetBackupFileName(path);
    QDir().mkpath(TNV_FileList_Obj::FolderOf(backup));
    return SafeFileCopy::LinkOrCopy(path, backup, SafeFileCopy::Mode::Overwrite);
}

// Puts a removed package back from the backup copy this run made. Moving the
// copy back needs no room either, where a copy might not fit; only when
// something took the name meanwhile is the copy written over it.
bool putBack(QString path)
{
    // The backup copy stays until the run settles which copies may go.
    constexpr bool IsExistsRename = false;
    constexpr bool IsExistsOverWrite = true;
    constexpr bool IsDeleteBackupFile = false;
    constexpr bool IsRmBackupDirEmpty = false;
    return QFile::rename(TNV_LibraryLayout::GetBackupFileName(path), path) ||
           TNV_FileList_Obj::NV_BackupRecover(path, IsExistsRename, IsExistsOverWrite, IsDeleteBackupFile,
                                              IsRmBackupDirEmpty);
}
} // namespace

bool TNV_PPTFile_Mgr::ExportPPTToDir(const TIntegerList* SelectList, const QString& ExportDir, int& ExportFileCount)
{
    if (const std::optional<bool> answer = StartSelectionRun(SelectList, FCopyToPathStop, ExportFileCount))
        return *answer;
    if (ExportDir.isEmpty() || !QFileInfo(ExportDir).isDir())
        return false;
    return GuardedCall(false, [&] {
        ScopedProgressTask task(SelectList->Count());
        ForEachSelectedUntilStop(*SelectList, FCopyToPathStop, task, ExportFileCount, [&](int, std::int32_t position) {
            const TNV_DB_FieldValue_Tag* row = FDBMgr->Items(position);
            if (row == nullptr)
                return false;
            QString destination = ExportDir + u'/' + TNV_FileList_Obj::NameOf(row->FileName);
            return TNV_FileList_Obj::NV_CopyFile(row->FileName, destination);
        });
        return true;
    });
}

bool TNV_PPTFile_Mgr::DeletePPTToRecycleBin(const TIntegerList* SelectList, int& DeleteCount)
{
    if (const std::optional<bool> answer = StartSelectionRun(SelectList, FDeletePPTFileStop, DeleteCount))
        return *answer;
    return GuardedCall(false, [&] {
        QStringList removed;
        // Only the copies made here may go at the end: a copy of the same name
        // that was there before belongs to someone else.
        QStringList backupsMade;
        ScopedProgressTask task(SelectList->Count());
        FDBMgr->Delete_PPTInfo(settleMarks, QString());
        ForEachSelectedUntilStop(*SelectList, FDeletePPTFileStop, task, DeleteCount, [&](int, std::int32_t position) {
            const TNV_DB_FieldValue_Tag* row = FDBMgr->Items(position);
            if (row == nullptr)
                return false;
            const QString path = row->FileName;
            // A package another program has open would come back at its old place
            // with that program's next save, outside the index: it stays.
            if (!QFileInfo(path).isFile() || FileLockProbe::IsInUse(path) || !makeRemovalBackup(path))
                return false;
            backupsMade << GetBackupFileName(path);
            // The backup copy is made above, by link where possible.
            constexpr bool IsRecycleBin = true;
            constexpr bool IsBackup = false;
            constexpr bool IsBackupExistsRename = false;
            constexpr bool IsBackupExistsOverWrite = false;
            if (!TNV_FileList_Obj::NV_DelectFile(path, IsRecycleBin, IsBackup, IsBackupExistsRename,
                                                 IsBackupExistsOverWrite))
                return false;
            removed << path;
            FDBMgr->Delete_PPTInfo(markDeleted, path);
            return true;
        });

        QSet<QString> keep;
        if (FDeletePPTFileStop) {
            task.StartGoingBack(static_cast<int>(removed.size()));
            DeleteCount = 0;
            for (const QString& path : std::as_const(removed)) {
                // A package that could not be put back keeps its backup copy
                // as well as its place in the recycle bin.
                if (!putBack(path))
                    keep.insert(GetBackupFileName(path));
                task.BackStep();
            }
            FDBMgr->Delete_PPTInfo(takeBackMarks, QString());
        } else {
            FDBMgr->Delete_PPTInfo(settleMarks, QString());
            ClipTextFollower::Scope textScope(*FClipText);
            for (const QString& path : std::as_const(removed))
                FClipText->Removed(path);
        }

        for (const QString& backup : std::as_const(backupsMade)) {
            if (keep.contains(backup))
                continue;
            QFile::remove(backup);
            QDir().rmdir(TNV_FileList_Obj::FolderOf(backup));
        }
        return true;
    });
}
