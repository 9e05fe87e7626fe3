// Taking back the last classification write once: before the write, each
// package to be rewritten is kept as it is (a hard link where the file system
// allows, so it costs no room) and its index row is saved in an undo store;
// Undo puts the kept bytes back over every package the write changed and
// stores the saved rows again. A category write moves packages: their undo
// puts the kept bytes back at the old place (only while it is free) and lets
// go of the moved file.
#pragma once

#include "common/IntegerList.h"
#include "platform/FileIdentity.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class TNV_PPTFile_Mgr;
class TNV_Backup_FileInfoAndDB;
class TNV_DB_FieldValue_Tag;
struct ClassificationWriteRun;

class TNV_ClassificationUndo
{
public:
    // Changes one row in memory; false when the row already holds the change.
    using TRowChange = std::function<bool(TNV_DB_FieldValue_Tag& Row)>;

    explicit TNV_ClassificationUndo(TNV_PPTFile_Mgr& Mgr);
    ~TNV_ClassificationUndo();
    TNV_ClassificationUndo(const TNV_ClassificationUndo&) = delete;
    TNV_ClassificationUndo& operator=(const TNV_ClassificationUndo&) = delete;

    // Applies Change to the rows of SelectList and writes the changed ones
    // through the manager's WritePPTAndDB (no backup: a stop keeps what was
    // written). Rows that were not written get their earlier state back in
    // memory. ChangedCount tells how many rows the change asked to write,
    // WriteCount how many packages were written. The write replaces what an
    // earlier write left to take back. False when the write failed.
    bool Write(const TIntegerList& SelectList, const TRowChange& Change, int& ChangedCount, int& WriteCount);

    // How a dialog with its own stop runs a write.
    struct TWriteOptions
    {
        // Raised by the caller, which lowered it before the run started.
        const std::atomic<bool>* Stop = nullptr;
        // A stop gives every package and row back (nothing is left to undo).
        bool UndoOnStop = false;
        // Runs just before the packages are written.
        std::function<void()> BeforeWrite;
        // Runs after each selected row was looked at (a caller's progress).
        std::function<void()> RowDone;
    };
    // Write with the caller's stop; Run tells what was written and whether
    // the write ended on the stop.
    bool Write(const TIntegerList& SelectList, const TRowChange& Change, const TWriteOptions& Options,
               int& ChangedCount, ClassificationWriteRun& Run);
    // Gives the rows of SelectList the category Level1Index (Code, Text) and
    // moves their packages into its folder through the manager's
    // WritePPTLevel1AndDB; a stop keeps what was moved. Undo moves them back.
    bool WriteLevel1(const TIntegerList& SelectList, int Level1Index, const QString& Code, const QString& Text,
                     const TWriteOptions& Options, ClassificationWriteRun& Run);
    // Positions (rows of the current list) the last Write wrote.
    const TIntegerList& Written() const { return FWritten; }

    // Packages the last write changed, which Undo would put back.
    int UndoCount() const;
    bool CanUndo() const { return UndoCount() > 0; }
    // Puts back each package the last write changed, byte for byte, unless
    // something else has changed it since (or, for a moved package, its old
    // place is taken), and stores its saved row. Once:
    // afterwards there is nothing left to take back. Stop is looked at
    // between packages; RestoredCount tells how many came back.
    bool Undo(const std::atomic<bool>& Stop, int& RestoredCount);
    // Drops what the last write left to take back.
    void Forget();

private:
    struct TKeptPackage
    {
        QString FileName;
        QString KeptFile;
        FileIdentity Before;
        FileIdentity After;
        // Where a category write moved the package; empty for a rewrite in place.
        QString MovedTo;
        bool Written = false;
    };
    // Applies Change to the rows and saves their earlier state; the positions changed.
    TIntegerList ChangeRows(const TIntegerList& SelectList, const TRowChange& Change,
                            const std::function<void()>& RowDone);
    bool KeepPackages(const TIntegerList& Changed);
    // Notes which packages the write changed; the others' rows go back in memory.
    void SettleWritten(const TIntegerList& Changed);
    // Every changed row back in memory as it was; nothing is left to undo.
    void GiveRowsBack(const TIntegerList& Changed);
    bool RestorePackage(const TKeptPackage& Kept) const;
    bool RestoreMovedPackage(const TKeptPackage& Kept) const;

    TNV_PPTFile_Mgr& FMgr;
    std::unique_ptr<QTemporaryDir> FKeepDir;
    std::vector<TKeptPackage> FKept;
    // The rows before the change, one item per kept package, in the same order.
    std::unique_ptr<TNV_Backup_FileInfoAndDB> FRows;
    TIntegerList FWritten;
};
