// Writing a classification: TNV_PPTFile_Mgr::BackupDB, WritePPTAndDB and
// WritePPTLevel1AndDB. Each package is rewritten atomically by the reader;
// a byte copy beside it stays until both the rewrite and the index update
// succeeded.
#include "library/NV_PPTFile_Mgr.h"

#include "common/DebugMode.h"
#include "index/NV_DB_Mgr.h"
#include "library/NV_Backup_FileInfoAndDB.h"
#include "library/NV_SlidoraInfo_Decode.h"
#include "library/ScopedProgressTask.h"
#include "package/NV_FileInfo_PPTX.h"
#include "platform/SafeFileCopy.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

bool TNV_PPTFile_Mgr::BackupDB(const TIntegerList* SelectList)
{
    if (SelectList == nullptr)
        return false;
    return GuardedCall(false, [&] {
        ScopedProgressTask task(SelectList->Count());
        FBackup_PPTInfo_DBValue->Clear();
        for (const std::int32_t position : *SelectList) {
            if (FWritePPTFileStop) {
                task.Step();
                break;
            }
            if (const TNV_DB_FieldValue_Tag* row = FDBMgr->Items(position)) {
                if (TNV_Backup_FileInfoAndDB_Item* item = FBackup_PPTInfo_DBValue->AddBackup(nvpptfiletypePPTX))
                    item->DBValue()->Assign(row);
            }
            task.Step();
        }
        return true;
    });
}

bool TNV_PPTFile_Mgr::WritePackageAndRow(int SelectIndex, std::int32_t RowIndex, bool IsBackup)
{
    TNV_DB_FieldValue_Tag* row = FDBMgr->Items(RowIndex);
    if (row == nullptr || !IsWritable(row->FileName))
        return false;
    TNV_FileInfo_PPTX& reader = *FSlidoraInfoDecode->PPTX_FileInfo();
    if (!reader.Open(row->FileName))
        return false;
    row->ThumbImage = reader.ThumbImage();

    TNV_Backup_FileInfoAndDB_Item* item = IsBackup ? FBackup_PPTInfo_DBValue->Items(SelectIndex) : nullptr;
    if (item != nullptr && item->PPTInfo() != nullptr) {
        item->PPTInfo()->Assign(reader);
        item->DBValue()->ThumbImage = reader.ThumbImage();
    }
    if (!FSlidoraInfoDecode->CopyFromDBFieldValue(*row))
        return false;

    const QString backup = GetBackupFileName(row->FileName);
    // Without its safety copy a package is not rewritten: a crash half way
    // would leave nothing to go back to.
    if (!QDir().mkpath(GetBackupDirOfFile(row->FileName)) || !SafeFileCopy::Snapshot(row->FileName, backup))
        return false;

    if (!reader.WriteFileInfo(false))
        return false;
    if (item != nullptr)
        item->SetIsPPTInfoChanged(true);

    const QDateTime now = QDateTime::currentDateTime();
    row->LastWriteTime = now;
    row->UpDate_DateTime_Tag = now;
    if (!FDBMgr->AddDB_PPTInfo(row))
        return false;
    if (item != nullptr)
        item->SetIsDBValueChanged(true);
    // Both the package and its row are written: the byte copy has served.
    TNV_FileList_Obj::NV_DeleteBackupFile(row->FileName, true);
    return true;
}

bool TNV_PPTFile_Mgr::WritePPTAndDB(const TIntegerList* SelectList, bool IsBackup, int& WriteCount)
{
    FWritePPTFileStop = false;
    WriteCount = 0;
    if (SelectList == nullptr)
        return false;
    return GuardedCall(false, [&] {
        ScopedProgressTask task(SelectList->Count());
        for (int i = 0; i < SelectList->Count(); ++i) {
            if (FWritePPTFileStop) {
                task.Step();
                break;
            }
            if (GuardedCall(false, [&] { return WritePackageAndRow(i, SelectList->Get(i), IsBackup); }))
                ++WriteCount;
            task.Step();
        }
        if (FWritePPTFileStop && IsBackup) {
            FBackup_PPTInfo_DBValue->DoRecover();
            WriteCount = 0;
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
    QString destination = GetClipBinDirOfLevel1Index(Level1Index) + u'/' + TNV_FileList_Obj::NameOf(row->FileName);
    if (!TNV_FileList_Obj::NV_MoveFile(row->FileName, destination, true, false, true, false, false, false) ||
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
    if (!FSlidoraInfoDecode->CopyFromDBFieldValue(*row))
        return false;
    FSlidoraInfoDecode->SetPPTFileName(row->NewFileName);
    reader.SetFileName(row->NewFileName);
    if (!reader.WriteFileInfo(false))
        return false;

    const QDateTime now = QDateTime::currentDateTime();
    row->LastWriteTime = now;
    row->UpDate_DateTime_Tag = now;
    return FDBMgr->AddDB_PPTInfo(row);
}

bool TNV_PPTFile_Mgr::WritePPTLevel1AndDB(const TIntegerList* SelectList, int Level1Index, int& WriteCount)
{
    FWritePPTFileStop = false;
    WriteCount = 0;
    if (SelectList == nullptr)
        return false;
    if (SelectList->Count() == 0)
        return true;
    if (Level1Index < 0 || Level1Index >= FSlidoraInfoDecode->CategoryInfo_XML()->Count())
        return false;
    return GuardedCall(false, [&] {
        ScopedProgressTask task(SelectList->Count());
        for (const std::int32_t position : *SelectList) {
            if (FWritePPTFileStop) {
                task.Step();
                break;
            }
            if (GuardedCall(false, [&] { return MovePackageAndWriteRow(position, Level1Index); }))
                ++WriteCount;
            task.Step();
        }
        return true;
    });
}
