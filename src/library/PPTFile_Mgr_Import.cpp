// The import pipeline of TNV_PPTFile_Mgr (collect, expand folders, decode, put
// in place, record) and the rescan that runs it over one level-1 folder.
#include "library/NV_PPTFile_Mgr.h"

#include "common/DebugMode.h"
#include "index/NV_DB_Mgr.h"
#include "library/ClipTextFollower.h"
#include "library/FolderNameBook.h"
#include "library/NV_SlidoraInfo_Decode.h"
#include "library/ScopedProgressTask.h"
#include "package/NV_FileInfo_PPTX.h"
#include "platform/StaleTemporaryFiles.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>
#include <chrono>

namespace {

// Far longer than any copy or rewrite takes to write its temporary file.
constexpr std::chrono::hours StaleTemporaryAge{1};
// A backup folder left empty goes with the last copy in it.
constexpr bool IsRmBackupDirEmpty = true;
// Without a configured library folder the spool lives in the default one.
constexpr bool IfNotExistsDefault = true;

} // namespace

bool TNV_PPTFile_Mgr::AddFileOrDir(const QString& sPath)
{
    return GuardedCall(false, [&] {
        if (IsDir(sPath)) {
            if (IsBackupDir(sPath))
                return false;
            FDirList << sPath;
            return true;
        }
        return AddFile(sPath);
    });
}

bool TNV_PPTFile_Mgr::AddFile(const QString& sPath)
{
    if (!QFileInfo(sPath).isFile() || !FSlidoraInfoDecode->PPTX_FileInfo()->FileMatchesExts(sPath) || IsTempFile(sPath))
        return false;
    FFileList.push_back(std::make_unique<TNV_FileList_Obj>(sPath));
    return true;
}

bool TNV_PPTFile_Mgr::DirToFileList()
{
    return GuardedCall(false, [this] {
        ScopedProgressTask task(static_cast<int>(FDirList.size()));
        for (const QString& dir : std::as_const(FDirList)) {
            if (IsBackupDir(dir)) {
                task.Step();
                continue;
            }
            if (!QFileInfo(dir).isDir())
                return false; // a dropped path that no longer exists
            QStringList files;
            QDirIterator walk(dir, {QStringLiteral("*")}, QDir::Files | QDir::Hidden | QDir::System,
                              QDirIterator::Subdirectories);
            while (walk.hasNext())
                files << walk.next();
            ScopedProgressTask subTask(static_cast<int>(files.size()));
            for (const QString& file : std::as_const(files)) {
                // Files only: one that vanishes from under the walk must not
                // come back as a folder of the list being walked.
                if (!IsDir(file) && !IsBackupDir(TNV_FileList_Obj::FolderOf(file)))
                    AddFile(file);
                subTask.Step();
            }
            task.Step();
        }
        return true;
    });
}

bool TNV_PPTFile_Mgr::FileDecode()
{
    return GuardedCall(false, [this] {
        if (FFileList.empty())
            return true;
        ScopedProgressTask task(static_cast<int>(FFileList.size()));
        FThumbnailSpool = std::make_unique<ThumbnailSpool>(GetRegMyClipDir(IfNotExistsDefault));
        FThumbnailTickets.assign(FFileList.size(), {});
        for (size_t i = 0; i < FFileList.size(); ++i) {
            const auto& obj = FFileList[i];
            FSlidoraInfoDecode->Empty();
            FSlidoraInfoDecode->SetPPTFileName(obj->FileName());
            FSlidoraInfoDecode->PPTInfoFile_Decode();
            obj->SetLevel1Index(FSlidoraInfoDecode->Level1Index());
            FSlidoraInfoDecode->CopyToDBFieldValue(*obj->FieldValueTag());
            // Held for every package until the rows are stored, thumbnails
            // would make the run's memory grow with its packages: they wait
            // in the spool (or, if it cannot take them, in the row).
            QByteArray& thumbnail = obj->FieldValueTag()->ThumbImage;
            FThumbnailTickets[i] = FThumbnailSpool->Put(thumbnail);
            if (FThumbnailTickets[i].IsValid())
                thumbnail = QByteArray();
            obj->SetNeedCopyPathOfLevel1();
            task.Step();
        }
        return true;
    });
}

bool TNV_PPTFile_Mgr::FileCopyToPath()
{
    FCopyToPathStop = false;
    FCopyToPathUndone = false;
    return GuardedCall(false, [this] {
        if (FFileList.empty())
            return true;
        ScopedProgressTask task(static_cast<int>(FFileList.size()));
        FolderNameBook names; // each target folder listed once for the whole run
        for (const auto& obj : FFileList) {
            if (FCopyToPathStop) {
                task.Step();
                break;
            }
            const bool placed = obj->CopyToPath(&names);
            TNV_DB_FieldValue_Tag& row = *obj->FieldValueTag();
            if (placed && IsClipBinDir(TNV_FileList_Obj::FolderOf(obj->FileName()))) {
                row.FileName = obj->FileName();
                row.NewFileName = obj->CopyFileName();
            } else if (placed) {
                row.FileName = obj->CopyFileName();
                row.NewFileName = obj->CopyFileName();
            } else {
                row.FileName.clear();
                row.NewFileName.clear();
            }
            row.SetPathOfFileName();
            row.SetFileType();
            row.SetFileExists();
            task.Step();
        }
        if (FCopyToPathStop) {
            FCopyToPathUndone = true;
            task.StartGoingBack(static_cast<int>(FFileList.size()));
            for (const auto& obj : FFileList) {
                obj->UndoCopy();
                task.BackStep();
            }
        }
        for (const auto& obj : FFileList)
            if (IsClipBinDir(TNV_FileList_Obj::FolderOf(obj->FileName())))
                TNV_FileList_Obj::NV_DeleteBackupFile(obj->FileName(), IsRmBackupDirEmpty);
        return true;
    });
}

bool TNV_PPTFile_Mgr::FileListCopyToDB()
{
    return GuardedCall(false, [this] {
        FDBMgr->ClearDBValue();
        FImportRowCount = 0;
        FRecordedFiles = 0;
        FImportTooLong.clear();
        if (FFileList.empty())
            return true;
        ScopedProgressTask task(static_cast<int>(FFileList.size()) + 1);
        const int batchRows = std::max(1, FStoreBatchRows);
        // Rows are stored and released a batch at a time, so that the
        // run holds at most one batch of thumbnails whatever its size.
        // The text of the slides follows the rows the index took.
        ClipTextFollower::Scope textScope(*FClipText);
        const auto storeBatch = [this] {
            TNV_DB_WriteReport report;
            const bool stored = FDBMgr->AddDB_PPTInfo(report);
            for (int index = 0; stored && index < FDBMgr->Count(); ++index) {
                const TNV_DB_FieldValue_Tag& row = *FDBMgr->Items(index);
                const QString name = row.NewFileName.isEmpty() ? row.FileName : row.NewFileName;
                if (!name.isEmpty() && !report.TooLong.contains(name) && QFileInfo(name).isFile())
                    FClipText->Stored(row);
            }
            // Only rows the index took count: a package whose copy failed has
            // no row, one whose name is too long for the index is named instead.
            FImportRowCount += report.Written;
            FImportTooLong += report.TooLong;
            FDBMgr->ClearDBValue();
            return stored;
        };
        for (size_t i = 0; i < FFileList.size(); ++i) {
            const auto& obj = FFileList[i];
            TNV_DB_FieldValue_Tag* row = FDBMgr->AddItem();
            row->Assign(obj->FieldValueTag());
            const QDateTime now = QDateTime::currentDateTime();
            row->ImportDateTime = now;
            row->UpDate_DateTime_Tag = now;
            row->IsEnabled = true;
            row->IsDelected = false;
            row->IsFileExists = true;
            row->IsError = false;
            if (FThumbnailSpool && i < FThumbnailTickets.size() && FThumbnailTickets[i].IsValid())
                row->ThumbImage = FThumbnailSpool->Get(FThumbnailTickets[i]);
            task.Step();
            if (FDBMgr->Count() >= batchRows) {
                if (!storeBatch())
                    return false;
                FRecordedFiles = i + 1;
            }
        }
        const bool stored = storeBatch();
        if (stored)
            FRecordedFiles = FFileList.size();
        // Every picture is in the index now: give the spool's room back.
        FThumbnailTickets.clear();
        FThumbnailSpool.reset();
        task.Step();
        return stored;
    });
}

TNV_PPTFile_Mgr::ImportOutcome TNV_PPTFile_Mgr::RunImportPhases(const std::atomic<bool>& Stop)
{
    return RunPhases(Stop, DuplicateCheck::On);
}

TNV_PPTFile_Mgr::ImportOutcome TNV_PPTFile_Mgr::RunPhases(const std::atomic<bool>& Stop, DuplicateCheck Check)
{
    // Until the copy phase nothing is in the library yet: a stop simply ends the run.
    // A phase that fails has failed, stop or no stop: the user must not be told that
    // nothing happened when something went wrong.
    using Phase = bool (TNV_PPTFile_Mgr::*)();
    std::vector<Phase> phases = {&TNV_PPTFile_Mgr::DirToFileList, &TNV_PPTFile_Mgr::FileDecode};
    if (Check == DuplicateCheck::On)
        phases.push_back(&TNV_PPTFile_Mgr::FindDuplicates);
    ScopedProgressTask task(static_cast<int>(phases.size()) + 2);
    for (const Phase phase : phases) {
        if (!(this->*phase)())
            return ImportOutcome::Failed;
        if (Stop)
            return ImportOutcome::Stopped;
        task.Step();
    }
    if (!FileCopyToPath())
        return ImportOutcome::Failed;
    // Only a stop the copy phase saw in time was undone. One that came after its last
    // look leaves every copy in place, and those copies need their rows.
    if (FCopyToPathUndone)
        return ImportOutcome::Stopped;
    task.Step();
    if (!FileListCopyToDB()) {
        // The index did not take the rest of the rows (its server went away,
        // say). Their copies would be clips nobody sees, and running the import
        // again would copy them a second time: they go back as a stop's do.
        for (size_t i = FRecordedFiles; i < FFileList.size(); ++i)
            FFileList[i]->UndoCopy();
        return ImportOutcome::Failed;
    }
    task.Step();
    return ImportOutcome::Done;
}

bool TNV_PPTFile_Mgr::UpdateClipBinAndDB(int Level1Index)
{
    FUpdateClipBinStop = false;
    return GuardedCall(false, [&] {
        Empty();
        const QString folder = GetClipBinDirOfLevel1Index(Level1Index);
        if (folder.isEmpty())
            return false;
        FDirList << folder;
        if (FUpdateClipBinStop)
            return false;
        // What a crash cut short is found nowhere else, and hidden.
        StaleTemporaryFiles::RemoveBelow(folder, StaleTemporaryAge);
        ClipTextFollower::Scope textScope(*FClipText);
        if (RunPhases(FUpdateClipBinStop, DuplicateCheck::Off) != ImportOutcome::Done)
            return false;
        // Clips whose packages left the folder leave the text index too.
        QStringList present;
        for (const auto& obj : FFileList)
            present << obj->CopyFileName() << obj->FileName();
        FClipText->FolderRescanned(folder, present);
        return true;
    });
}
