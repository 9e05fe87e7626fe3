// Export and removal of selected clips. A removal backs every package up
// before it goes to the recycle bin and only marks its row, so a stop brings
// everything back; at the end exactly the backup copies this run made go.
#include "library/NV_PPTFile_Mgr.h"

#include "common/DebugMode.h"
#include "index/NV_DB_Mgr.h"
#include "library/ScopedProgressTask.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {
// Delete_PPTInfo modes of the two-phase removal.
constexpr std::int16_t markDeleted = 0;
constexpr std::int16_t takeBackMarks = 1;
constexpr std::int16_t settleMarks = 2;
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
        QStringList backupsMade; // in the order made
        QSet<QString> backupSet;
        ScopedProgressTask task(SelectList->Count());
        FDBMgr->Delete_PPTInfo(settleMarks, QString());
        for (const std::int32_t position : *SelectList) {
            if (FDeletePPTFileStop) {
                task.Step();
                break;
            }
            if (const TNV_DB_FieldValue_Tag* row = FDBMgr->Items(position)) {
                const QString path = row->FileName;
                const bool deleted = TNV_FileList_Obj::NV_DelectFile(path, true, true, false, true);
                const QString backup = GetBackupFileName(path);
                if (QFileInfo::exists(backup) && !backupSet.contains(backup)) {
                    backupSet.insert(backup);
                    backupsMade << backup;
                }
                if (deleted) {
                    removed << path;
                    ++DeleteCount;
                    FDBMgr->Delete_PPTInfo(markDeleted, path);
                }
            }
            task.Step();
        }

        QSet<QString> keep;
        if (FDeletePPTFileStop) {
            task.StartGoingBack(static_cast<int>(removed.size()));
            DeleteCount = 0;
            for (QString path : std::as_const(removed)) {
                // A package that could not be put back keeps its backup copy
                // as well as its place in the recycle bin.
                if (!TNV_FileList_Obj::NV_BackupRecover(path, false, true, false, false))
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
