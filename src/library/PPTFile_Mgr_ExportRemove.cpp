// Export and removal of selected clips. A removal backs every package up
// before it goes to the recycle bin and only marks its row, so a stop brings
// everything back; a package whose backup cannot be made stays where it is.
// At the end exactly the backup copies this run made go.
#include "library/NV_PPTFile_Mgr.h"

#include "common/DebugMode.h"
#include "index/NV_DB_Mgr.h"
#include "library/ScopedProgressTask.h"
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
    return QFile::rename(TNV_LibraryLayout::GetBackupFileName(path), path) ||
           TNV_FileList_Obj::NV_BackupRecover(path, false, true, false, false);
}
} // namespace

bool TNV_PPTFile_Mgr::ExportPPTToDir(const TIntegerList* SelectList, const QString& ExportDir, int& ExportFileCount)
{
    FCopyToPathStop = false;
    ExportFileCount = 0;
    if (SelectList == nullptr)
        return false;
    if (SelectList->Count() == 0)
        return true;
    if (ExportDir.isEmpty() || !QFileInfo(ExportDir).isDir())
        return false;
    return GuardedCall(false, [&] {
        ScopedProgressTask task(SelectList->Count());
        for (const std::int32_t position : *SelectList) {
            if (FCopyToPathStop) {
                task.Step();
                break;
            }
            if (const TNV_DB_FieldValue_Tag* row = FDBMgr->Items(position)) {
                QString destination = ExportDir + u'/' + TNV_FileList_Obj::NameOf(row->FileName);
                if (TNV_FileList_Obj::NV_CopyFile(row->FileName, destination))
                    ++ExportFileCount;
            }
            task.Step();
        }
        return true;
    });
}

bool TNV_PPTFile_Mgr::DeletePPTToRecycleBin(const TIntegerList* SelectList, int& DeleteCount)
{
    FDeletePPTFileStop = false;
    DeleteCount = 0;
    if (SelectList == nullptr)
        return false;
    if (SelectList->Count() == 0)
        return true;
    return GuardedCall(false, [&] {
        QStringList removed;
        // Only the copies made here may go at the end: a copy of the same name
        // that was there before belongs to someone else.
        QStringList backupsMade;
        ScopedProgressTask task(SelectList->Count());
        FDBMgr->Delete_PPTInfo(settleMarks, QString());
        for (const std::int32_t position : *SelectList) {
            if (FDeletePPTFileStop) {
                task.Step();
                break;
            }
            if (const TNV_DB_FieldValue_Tag* row = FDBMgr->Items(position)) {
                const QString path = row->FileName;
                if (QFileInfo(path).isFile() && makeRemovalBackup(path)) {
                    backupsMade << GetBackupFileName(path);
                    if (TNV_FileList_Obj::NV_DelectFile(path, true, false, false, false)) {
                        removed << path;
                        ++DeleteCount;
                        FDBMgr->Delete_PPTInfo(markDeleted, path);
                    }
                }
            }
            task.Step();
        }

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
