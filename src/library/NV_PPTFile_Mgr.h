// The library manager: owns the codec (with the category tree and the shared
// package reader), the index manager, the undo store and the working lists of
// an import or rescan, and carries out every library operation. Only one
// operation runs at a time; the windows stop it through the four flags.
#pragma once

#include "common/IntegerList.h"
#include "common/NV_LibraryLayout.h"
#include "library/NV_FileList_Obj.h"
#include "library/ThumbnailSpool.h"

#include <QStringList>
#include <atomic>
#include <memory>
#include <vector>

class TNV_SlidoraInfo_Decode;
class TNV_DB_Mgr;
class TNV_Backup_FileInfoAndDB;
class TNV_ClassificationUndo;
class TdbfrmDataModule;
class ClipTextFollower;

// How a classification write that watches its caller's stop flag ended.
struct ClassificationWriteRun
{
    int WriteCount = 0;   // packages written and stored (and not undone)
    bool Stopped = false; // the run ended on the stop flag; with backup it undid itself
};

class TNV_PPTFile_Mgr : public TNV_LibraryLayout
{
public:
    // Loads the configuration and creates the level-1 folders. The index manager
    // uses the given data module (or the process's one when null) and needs no
    // connection yet.
    explicit TNV_PPTFile_Mgr(TdbfrmDataModule* DataModule = nullptr);
    ~TNV_PPTFile_Mgr();
    TNV_PPTFile_Mgr(const TNV_PPTFile_Mgr&) = delete;
    TNV_PPTFile_Mgr& operator=(const TNV_PPTFile_Mgr&) = delete;

    // Clears the working lists of an import or rescan.
    void Empty();

    // Import (collect, expand folders, decode, put in place, record).
    bool AddFileOrDir(const QString& sPath);
    bool DirToFileList();
    bool FileDecode();
    // Between decoding and copying: finds the packages whose content the
    // library holds already (by content key), or an earlier package of the
    // same import holds, and leaves them out when SkipDuplicates is set.
    bool FindDuplicates();
    bool FileCopyToPath();
    bool FileListCopyToDB();
    // Whether the last FileCopyToPath saw its stop flag and took its copies back.
    bool CopyToPathUndone() const { return FCopyToPathUndone; }
    enum class ImportOutcome { Done, Stopped, Failed };
    // The phases above in order, one progress step each (the duplicate check
    // only for an import). Stop is looked at after those before the copy; the
    // copy phase counts as stopped only when it undid its copies (its own flag
    // raised in time); a stop that comes later is too late, and the rows are
    // stored. A phase that fails is Failed.
    // When the index does not take the rows, the copies whose rows it did not
    // store are taken back as a stop's are.
    ImportOutcome RunImportPhases(const std::atomic<bool>& Stop);
    // A package of the last import whose content was there already, and the
    // clip (or the earlier package of the import) that holds it.
    struct ImportDuplicate
    {
        QString FileName;
        QString HeldBy;
    };
    const std::vector<ImportDuplicate>& ImportDuplicates() const { return FImportDuplicates; }
    // Whether an import leaves out the packages FindDuplicates finds; off
    // unless asked for, so that an import takes every package it is given.
    bool SkipDuplicates() const { return FSkipDuplicates; }
    void SetSkipDuplicates(bool Value) { FSkipDuplicates = Value; }
    // The rows the last FileListCopyToDB (or rescan) handed to the index; they
    // are released batch by batch, so the current row list no longer holds them.
    int ImportRowCount() const { return FImportRowCount; }
    // Packages put in place whose rows the index could not keep (a value
    // longer than its column, such as a very long path); a rescan of a
    // shorter place picks them up.
    const QStringList& ImportTooLong() const { return FImportTooLong; }
    // How many rows FileListCopyToDB stores (and holds thumbnails of) at once.
    int StoreBatchRows() const { return FStoreBatchRows; }
    void SetStoreBatchRows(int Value) { FStoreBatchRows = Value; }

    // Writing a classification of the rows named by SelectList.
    bool BackupDB(const TIntegerList* SelectList);
    bool WritePPTAndDB(const TIntegerList* SelectList, bool IsBackup, int& WriteCount);
    bool WritePPTLevel1AndDB(const TIntegerList* SelectList, int Level1Index, int& WriteCount);
    // The same writes for a caller that lowered Stop itself before it started
    // them: nothing here lowers it, so a stop raised at any moment counts, and
    // Run says whether the write ended on it. The forms above lower the
    // manager's own flag first and then run these.
    bool WritePPTAndDB(const TIntegerList* SelectList, bool IsBackup, const std::atomic<bool>& Stop,
                       ClassificationWriteRun& Run);
    bool WritePPTLevel1AndDB(const TIntegerList* SelectList, int Level1Index, const std::atomic<bool>& Stop,
                             ClassificationWriteRun& Run);

    // Reading one level-1 folder again and bringing the index in line.
    bool UpdateClipBinAndDB(int Level1Index);

    bool ExportPPTToDir(const TIntegerList* SelectList, const QString& ExportDir, int& ExportFileCount);
    bool DeletePPTToRecycleBin(const TIntegerList* SelectList, int& DeleteCount);

    TNV_SlidoraInfo_Decode* SlidoraInfoDecode() const { return FSlidoraInfoDecode.get(); }
    TNV_DB_Mgr* DBMgr() const { return FDBMgr.get(); }
    const std::vector<std::unique_ptr<TNV_FileList_Obj>>& FileList() const { return FFileList; }
    const QStringList& DirList() const { return FDirList; }
    TNV_Backup_FileInfoAndDB* Backup_PPTInfo_DBValue() const { return FBackup_PPTInfo_DBValue.get(); }
    // The text index of the slides, which every operation keeps in step.
    ClipTextFollower* ClipText() const { return FClipText.get(); }
    // What the last classification write (tags, stars, flags, category) left to take back.
    TNV_ClassificationUndo* ClassificationUndo() const { return FClassificationUndo.get(); }

    // Stop flags: set by the UI thread, polled by the operation between packages.
    std::atomic<bool>& CopyToPathStop() { return FCopyToPathStop; }
    std::atomic<bool>& UpdateClipBinStop() { return FUpdateClipBinStop; }
    std::atomic<bool>& WritePPTFileStop() { return FWritePPTFileStop; }
    std::atomic<bool>& DeletePPTFileStop() { return FDeletePPTFileStop; }

private:
    // The file half of AddFileOrDir: never takes a path for a folder.
    bool AddFile(const QString& sPath);
    // The import's phases; a rescan reads packages that are in the library
    // already and so runs them without the duplicate check.
    enum class DuplicateCheck { Off, On };
    ImportOutcome RunPhases(const std::atomic<bool>& Stop, DuplicateCheck Check);
    bool WritePackageAndRow(int SelectIndex, std::int32_t RowIndex, bool IsBackup);
    bool MovePackageAndWriteRow(std::int32_t RowIndex, int Level1Index);
    // A package can be rewritten only when it exists, is writable and not in use.
    static bool IsWritable(const QString& FileName);

    std::unique_ptr<TNV_SlidoraInfo_Decode> FSlidoraInfoDecode;
    std::unique_ptr<TNV_DB_Mgr> FDBMgr;
    std::vector<std::unique_ptr<TNV_FileList_Obj>> FFileList;
    QStringList FDirList;
    std::atomic<bool> FCopyToPathStop{false};
    bool FCopyToPathUndone = false;
    std::atomic<bool> FUpdateClipBinStop{false};
    std::atomic<bool> FWritePPTFileStop{false};
    std::atomic<bool> FDeletePPTFileStop{false};
    std::unique_ptr<TNV_Backup_FileInfoAndDB> FBackup_PPTInfo_DBValue;
    // The decoded thumbnails of FFileList (same positions) until they are stored.
    std::unique_ptr<ThumbnailSpool> FThumbnailSpool;
    std::vector<ThumbnailSpool::Ticket> FThumbnailTickets;
    int FImportRowCount = 0;
    // The packages of the file list, from the first, whose rows the index took.
    size_t FRecordedFiles = 0;
    QStringList FImportTooLong;
    int FStoreBatchRows = 256; // as many as the index commits at once
    std::vector<ImportDuplicate> FImportDuplicates;
    bool FSkipDuplicates = false;
    std::unique_ptr<ClipTextFollower> FClipText;
    // Last: it refers to this manager and its index manager.
    std::unique_ptr<TNV_ClassificationUndo> FClassificationUndo;
};
