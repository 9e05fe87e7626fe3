// Writing a classification: TNV_PPTFile_Mgr::BackupDB, WritePPTAndDB and
// WritePPTLevel1AndDB. Each package is rewritten atomically by the reader;
// a byte copy beside it stays until both the rewrite and the index update
// succeeded.
#include "library/NV_PPTFile_Mgr.h"

#include "common/DebugMode.h"
#include "index/NV_DB_Mgr.h"
#include "library/ClipTextFollower.h"
#include "library/NV_Backup_FileInfoAndDB.h"
#include "library/NV_SlidoraInfo_Decode.h"
#include "library/ScopedProgressTask.h"
#include "library/StoppableSelectionLoop.h"
#include "package/NV_FileInfo_PPTX.h"
#include "platform/SafeFileCopy.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace {
// The reader is done with a package once its new information is written.
constexpr bool IsReOpen = false;
// A backup folder left empty goes with the last copy in it.
constexpr bool IsRmBackupDirEmpty = true;
} // namespace

bool TNV_PPTFile_Mgr::BackupDB(const TIntegerList* SelectList)
{
    if (SelectList == nullptr)
        return false;
    return GuardedCall(false, [&] {
        ScopedProgressTask task(SelectList->Count());
        FBackup_PPTInfo_DBValue->Clear();
        int saved = 0;
        ForEachSelectedUntilStop(*SelectList, FWritePPTFileStop, task, saved, [this](int, std::int32_t position) {
            if (const TNV_DB_FieldValue_Tag* row = FDBMgr->Items(position)) {
                if (TNV_Backup_FileInfoAndDB_Item* item = FBackup_PPTInfo_DBValue->AddBackup(nvpptfiletypePPTX))
                    item->DBValue()->Assign(row);
            }
            return true;
        });
        return true;
    });
}

bool TNV_PPTFile_Mgr::WritePackageAndRow(int SelectIndex, std::int32_t RowIndex, bool IsBackup)
{
    TNV_DB_FieldValue_Tag* row = FDBMgr->Items(RowIndex);
    if (row == nullptr || !IsWritable(row->FileName))
        return false;
    TNV_Backup_FileInfoAndDB_Item* item = IsBackup ? FBackup_PPTInfo_DBValue->Items(SelectIndex) : nullptr;
    // The package is read and rewritten while its row is held: another
    // writer of the same clip (a team member on a shared index) goes before
    // or after both, never between them.
    const bool written = FDBMgr->HoldRowAndWrite(row, [&] {
        TNV_FileInfo_PPTX& reader = *FSlidoraInfoDecode->PPTX_FileInfo();
        if (!reader.Open(row->FileName))
            return false;
        row->ThumbImage = reader.ThumbImage();
        // The rewrite touches only the document properties, which the key leaves
        // out: the key read now holds afterwards, and fills a row that lacked one.
        row->ContentKey = reader.ContentKey();
        if (item != nullptr && item->PPTInfo() != nullptr) {
            item->PPTInfo()->Assign(reader);
            item->DBValue()->ThumbImage = reader.ThumbImage();
        }
        if (!FSlidoraInfoDecode->CopyFromDBFieldValue(*row))
            return false;

        const QString backup = GetBackupFileName(row->FileName);
        // Without its safety copy a package is not rewritten: a crash half way
        // would leave nothing to go back to. Another process ending its own
        // write removes the backup folder once it is empty, and may do so
        // between our mkpath and our link: then the folder is made again.
        bool saved = false;
        for (int attempt = 0; attempt < 3 && !saved; ++attempt)
            saved = QDir().mkpath(GetBackupDirOfFile(row->FileName)) && SafeFileCopy::Snapshot(row->FileName, backup);
        if (!saved)
            return false;

        if (!reader.WriteFileInfo(IsReOpen))
            return false;
        if (item != nullptr)
            item->SetIsPPTInfoChanged(true);

        const QDateTime now = QDateTime::currentDateTime();
        row->LastWriteTime = now;
        row->UpDate_DateTime_Tag = now;
        return true;
    });
    if (!written)
        return false;
    if (item != nullptr)
        item->SetIsDBValueChanged(true);
    FClipText->Changed(*row, row->FileName);
    // Both the package and its row are written: the byte copy has served.
    TNV_FileList_Obj::NV_DeleteBackupFile(row->FileName, IsRmBackupDirEmpty);
    return true;
}

bool TNV_PPTFile_Mgr::WritePPTAndDB(const TIntegerList* SelectList, bool IsBackup, int& WriteCount)
{
    FWritePPTFileStop = false;
    ClassificationWriteRun run;
    const bool ended = WritePPTAndDB(SelectList, IsBackup, FWritePPTFileStop, run);
    WriteCount = run.WriteCount;
    return ended;
}

bool TNV_PPTFile_Mgr::WritePPTAndDB(const TIntegerList* SelectList, bool IsBackup, const std::atomic<bool>& Stop,
                                    ClassificationWriteRun& Run)
{
    Run = {};
    if (SelectList == nullptr)
        return false;
    return GuardedCall(false, [&] {
        ScopedProgressTask task(SelectList->Count());
        ClipTextFollower::Scope textScope(*FClipText);
        ForEachSelectedUntilStop(*SelectList, Stop, task, Run.WriteCount, [&](int selectIndex, std::int32_t position) {
            return GuardedCall(false, [&] { return WritePackageAndRow(selectIndex, position, IsBackup); });
        });
        // One look at the flag decides both what is undone and what is reported.
        Run.Stopped = Stop;
        if (Run.Stopped && IsBackup) {
            FBackup_PPTInfo_DBValue->DoRecover();
            Run.WriteCount = 0;
            // The rows went back to what they were; so does their text index.
            for (int index = 0; index < FBackup_PPTInfo_DBValue->Count(); ++index)
                if (const TNV_Backup_FileInfoAndDB_Item* item = FBackup_PPTInfo_DBValue->Items(index))
                    FClipText->Changed(*item->DBValue(), item->DBValue()->FileName);
        }
        FBackup_PPTInfo_DBValue->Clear();
        return true;
    });
}

bool TNV_PPTFile_Mgr::MovePackageAndWriteRow(std::int32_t RowIndex, int Level1Index)
{
    TNV_DB_FieldValue_Tag* row = FDBMgr->Items(RowIndex);
    if (row == nullptr || !IsWritable(row->FileName))
        return false;
    // Held like a rewrite: a second writer of the clip finds it moved and written, or untouched.
    const bool written = FDBMgr->HoldRowAndWrite(row, [&] {
        QString destination = GetClipBinDirOfLevel1Index(Level1Index) + u'/' + TNV_FileList_Obj::NameOf(row->FileName);
        // A taken name gets a free one; the old place goes to the recycle bin
        // without a copy of its own (the rewrite below runs on the moved package).
        constexpr bool IsExistsRename = true;
        constexpr bool IsExistsOverWrite = false;
        constexpr bool IsRecycleBin = true;
        constexpr bool IsBackup = false;
        constexpr bool IsBackupExistsRename = false;
        constexpr bool IsBackupExistsOverWrite = false;
        if (!TNV_FileList_Obj::NV_MoveFile(row->FileName, destination, IsExistsRename, IsExistsOverWrite, IsRecycleBin,
                                           IsBackup, IsBackupExistsRename, IsBackupExistsOverWrite) ||
            !QFileInfo::exists(destination))
            return false;
        row->NewFileName = destination;
        row->SetPathOfFileName();
        row->SetFileExists();
        row->SetFileType();

        TNV_FileInfo_PPTX& reader = *FSlidoraInfoDecode->PPTX_FileInfo();
        if (!reader.Open(destination))
            return false;
        row->ThumbImage = reader.ThumbImage();
        row->ContentKey = reader.ContentKey();
        if (!FSlidoraInfoDecode->CopyFromDBFieldValue(*row))
            return false;
        FSlidoraInfoDecode->SetPPTFileName(row->NewFileName);
        reader.SetFileName(row->NewFileName);
        if (!reader.WriteFileInfo(IsReOpen))
            return false;

        const QDateTime now = QDateTime::currentDateTime();
        row->LastWriteTime = now;
        row->UpDate_DateTime_Tag = now;
        return true;
    });
    if (!written)
        return false;
    FClipText->Changed(*row, row->FileName);
    return true;
}

bool TNV_PPTFile_Mgr::WritePPTLevel1AndDB(const TIntegerList* SelectList, int Level1Index, int& WriteCount)
{
    FWritePPTFileStop = false;
    ClassificationWriteRun run;
    const bool ended = WritePPTLevel1AndDB(SelectList, Level1Index, FWritePPTFileStop, run);
    WriteCount = run.WriteCount;
    return ended;
}

bool TNV_PPTFile_Mgr::WritePPTLevel1AndDB(const TIntegerList* SelectList, int Level1Index,
                                          const std::atomic<bool>& Stop, ClassificationWriteRun& Run)
{
    Run = {};
    if (SelectList == nullptr)
        return false;
    if (SelectList->Count() == 0)
        return true;
    if (Level1Index < 0 || Level1Index >= FSlidoraInfoDecode->CategoryInfo_XML()->Count())
        return false;
    return GuardedCall(false, [&] {
        ScopedProgressTask task(SelectList->Count());
        ClipTextFollower::Scope textScope(*FClipText);
        ForEachSelectedUntilStop(*SelectList, Stop, task, Run.WriteCount, [&](int, std::int32_t position) {
            return GuardedCall(false, [&] { return MovePackageAndWriteRow(position, Level1Index); });
        });
        // What was moved and written until the stop stays so.
        Run.Stopped = Stop;
        return true;
    });
}
