// TNV_ClassificationUndo: keeping packages and rows before a write, and
// putting them back.
#include "library/NV_ClassificationUndo.h"

#include "common/DebugMode.h"
#include "index/NV_DB_FieldValue_Tag.h"
#include "index/NV_DB_Mgr.h"
#include "library/ClipTextFollower.h"
#include "library/NV_Backup_FileInfoAndDB.h"
#include "library/NV_PPTFile_Mgr.h"
#include "library/ScopedProgressTask.h"
#include "platform/AtomicFileReplace.h"
#include "platform/FileLockProbe.h"
#include "platform/FileWriteAccess.h"
#include "platform/SafeFileCopy.h"
#include "platform/UniqueFd.h"

#include <QFile>
#include <fcntl.h>

TNV_ClassificationUndo::TNV_ClassificationUndo(TNV_PPTFile_Mgr& Mgr)
    : FMgr(Mgr), FRows(std::make_unique<TNV_Backup_FileInfoAndDB>(Mgr.DBMgr()))
{
}

TNV_ClassificationUndo::~TNV_ClassificationUndo() = default;

void TNV_ClassificationUndo::Forget()
{
    FKept.clear();
    FRows->Clear();
    FWritten.Clear();
    // The kept links go with their folder.
    FKeepDir.reset();
}

int TNV_ClassificationUndo::UndoCount() const
{
    int count = 0;
    for (const TKeptPackage& kept : FKept)
        count += kept.Written && !kept.KeptFile.isEmpty() ? 1 : 0;
    return count;
}

bool TNV_ClassificationUndo::KeepPackages(const TIntegerList& Changed)
{
    // Inside the library, so that a kept package is a link on the same file
    // system; hidden, and outside the folders a rescan walks.
    FKeepDir = std::make_unique<QTemporaryDir>(TNV_PPTFile_Mgr::GetRegMyClipDir(true) +
                                               QStringLiteral("/.slidora-undo-XXXXXX"));
    const bool haveDir = FKeepDir->isValid();
    TNV_DB_Mgr& db = *FMgr.DBMgr();
    for (int i = 0; i < Changed.Count(); ++i) {
        TKeptPackage kept;
        if (const TNV_DB_FieldValue_Tag* row = db.Items(Changed.Get(i))) {
            kept.FileName = row->FileName;
            kept.Before = FileIdentity::OfPath(QFile::encodeName(kept.FileName));
            const QString file = haveDir ? FKeepDir->filePath(QString::number(i) + QStringLiteral(".pptx")) : QString();
            // Without a kept copy the package is still written; it just cannot be taken back.
            if (haveDir && kept.Before.IsValid() && SafeFileCopy::Snapshot(kept.FileName, file))
                kept.KeptFile = file;
        }
        FKept.push_back(kept);
    }
    return haveDir;
}

TIntegerList TNV_ClassificationUndo::ChangeRows(const TIntegerList& SelectList, const TRowChange& Change,
                                                const std::function<void()>& RowDone)
{
    TNV_DB_Mgr& db = *FMgr.DBMgr();
    TIntegerList changed;
    for (int i = 0; i < SelectList.Count(); ++i) {
        TNV_DB_FieldValue_Tag* row = db.Items(SelectList.Get(i));
        TNV_DB_FieldValue_Tag before;
        if (row != nullptr)
            before.Assign(row);
        if (row != nullptr && Change(*row)) {
            changed.Add(SelectList.Get(i));
            if (TNV_Backup_FileInfoAndDB_Item* item = FRows->AddBackup(nvpptfiletypePPTX))
                item->DBValue()->Assign(&before);
        }
        if (RowDone)
            RowDone();
    }
    return changed;
}

void TNV_ClassificationUndo::GiveRowsBack(const TIntegerList& Changed)
{
    TNV_DB_Mgr& db = *FMgr.DBMgr();
    for (int i = 0; i < Changed.Count(); ++i) {
        if (TNV_DB_FieldValue_Tag* row = db.Items(Changed.Get(i))) {
            const QByteArray picture = row->ThumbImage;
            row->Assign(FRows->Items(i)->DBValue());
            row->ThumbImage = picture;
        }
    }
    Forget();
}

void TNV_ClassificationUndo::SettleWritten(const TIntegerList& Changed)
{
    TNV_DB_Mgr& db = *FMgr.DBMgr();
    for (int i = 0; i < Changed.Count(); ++i) {
        TKeptPackage& kept = FKept[static_cast<size_t>(i)];
        TNV_DB_FieldValue_Tag* row = db.Items(Changed.Get(i));
        TNV_DB_FieldValue_Tag* saved = FRows->Items(i)->DBValue();
        // A move leaves the row's old name and gives it the new one beside it.
        const bool moved = row != nullptr && !row->NewFileName.isEmpty() && row->NewFileName != saved->NewFileName &&
                           row->NewFileName != kept.FileName;
        const QString place = moved ? row->NewFileName : kept.FileName;
        // A rewrite puts a new file in the package's place.
        const FileIdentity now = FileIdentity::OfPath(QFile::encodeName(place));
        kept.Written = kept.Before.IsValid() && now.IsValid() && (moved || now != kept.Before);
        if (kept.Written) {
            kept.After = now;
            if (moved)
                kept.MovedTo = place;
            FWritten.Add(Changed.Get(i));
            // The listing may have dropped the picture; the write read it again.
            if (saved->ThumbImage.isEmpty() && row != nullptr)
                saved->ThumbImage = row->ThumbImage;
        } else {
            if (row != nullptr) {
                // What memory shows must be what the package holds.
                const QByteArray picture = row->ThumbImage;
                row->Assign(saved);
                row->ThumbImage = picture;
            }
            if (!kept.KeptFile.isEmpty())
                QFile::remove(kept.KeptFile);
            kept.KeptFile.clear();
        }
    }
}

bool TNV_ClassificationUndo::Write(const TIntegerList& SelectList, const TRowChange& Change, int& ChangedCount,
                                   int& WriteCount)
{
    FMgr.WritePPTFileStop() = false;
    ClassificationWriteRun run;
    const bool ok = Write(SelectList, Change, TWriteOptions{&FMgr.WritePPTFileStop()}, ChangedCount, run);
    WriteCount = run.WriteCount;
    return ok;
}

bool TNV_ClassificationUndo::Write(const TIntegerList& SelectList, const TRowChange& Change,
                                   const TWriteOptions& Options, int& ChangedCount, ClassificationWriteRun& Run)
{
    Run = {};
    ChangedCount = 0;
    Forget();
    const std::atomic<bool>& stop = Options.Stop != nullptr ? *Options.Stop : FMgr.WritePPTFileStop();
    const TIntegerList changed = ChangeRows(SelectList, Change, Options.RowDone);
    ChangedCount = changed.Count();
    if (changed.Count() == 0 || FRows->Count() != changed.Count()) {
        Forget();
        return changed.Count() == 0;
    }
    if (Options.UndoOnStop) {
        // The manager's own backup undoes a stopped run; it must hold the rows
        // as they were before the change.
        TNV_Backup_FileInfoAndDB& backup = *FMgr.Backup_PPTInfo_DBValue();
        backup.Clear();
        for (int i = 0; i < changed.Count(); ++i)
            if (TNV_Backup_FileInfoAndDB_Item* item = backup.AddBackup(nvpptfiletypePPTX))
                item->DBValue()->Assign(FRows->Items(i)->DBValue());
        if (backup.Count() != changed.Count()) {
            backup.Clear();
            GiveRowsBack(changed);
            return false;
        }
    }
    KeepPackages(changed);
    if (Options.BeforeWrite)
        Options.BeforeWrite();
    const bool ok = FMgr.WritePPTAndDB(&changed, Options.UndoOnStop, stop, Run);
    if (Run.Stopped && Options.UndoOnStop) {
        // The packages and stored rows are back already; memory follows.
        GiveRowsBack(changed);
        return ok;
    }
    SettleWritten(changed);
    return ok;
}

bool TNV_ClassificationUndo::WriteLevel1(const TIntegerList& SelectList, int Level1Index, const QString& Code,
                                         const QString& Text, const TWriteOptions& Options, ClassificationWriteRun& Run)
{
    Run = {};
    Forget();
    const std::atomic<bool>& stop = Options.Stop != nullptr ? *Options.Stop : FMgr.WritePPTFileStop();
    // Every selected clip is moved, as the category dialog always did.
    const TIntegerList changed = ChangeRows(
        SelectList,
        [&Code, &Text](TNV_DB_FieldValue_Tag& row) {
            row.SetLevel1(Code, Text, false, false);
            return true;
        },
        Options.RowDone);
    if (FRows->Count() != changed.Count()) {
        Forget();
        return false;
    }
    KeepPackages(changed);
    if (Options.BeforeWrite)
        Options.BeforeWrite();
    const bool ok = FMgr.WritePPTLevel1AndDB(&changed, Level1Index, stop, Run);
    SettleWritten(changed);
    return ok;
}

bool TNV_ClassificationUndo::RestorePackage(const TKeptPackage& Kept) const
{
    // Changed since by someone else, open in an editor, or no longer ours to
    // write: leave it, the other change wins.
    const QByteArray target = QFile::encodeName(Kept.FileName);
    if (FileIdentity::OfPath(target) != Kept.After || FileLockProbe::IsInUse(Kept.FileName) ||
        FileWriteAccess::IsReadOnly(Kept.FileName))
        return false;
    const UniqueFd source(::open(QFile::encodeName(Kept.KeptFile).constData(), O_RDONLY | O_CLOEXEC));
    const FileIdentity kept = FileIdentity::OfDescriptor(source.get());
    if (!source.valid() || !kept.IsValid())
        return false;
    AtomicFileReplace replace(Kept.FileName);
    replace.RequireUnchanged(Kept.After, -1);
    return replace.Begin() && replace.CopyFrom(source.get(), 0, kept.size) && replace.Commit();
}

bool TNV_ClassificationUndo::RestoreMovedPackage(const TKeptPackage& Kept) const
{
    // The moved package must be as the write left it and free to go.
    const QByteArray moved = QFile::encodeName(Kept.MovedTo);
    if (FileIdentity::OfPath(moved) != Kept.After || FileLockProbe::IsInUse(Kept.MovedTo))
        return false;
    // The kept bytes take the old place only while it is free: nothing there is overwritten.
    if (!SafeFileCopy::LinkOrCopy(Kept.KeptFile, Kept.FileName, SafeFileCopy::Mode::FailIfExists))
        return false;
    // Changed while the old place was filled: that change wins and the moved file stays.
    if (FileIdentity::OfPath(moved) != Kept.After || !QFile::remove(Kept.MovedTo)) {
        QFile::remove(Kept.FileName);
        return false;
    }
    return true;
}

bool TNV_ClassificationUndo::Undo(const std::atomic<bool>& Stop, int& RestoredCount)
{
    RestoredCount = 0;
    const bool ok = GuardedCall(false, [&] {
        ScopedProgressTask task(static_cast<int>(FKept.size()));
        std::vector<const TNV_DB_FieldValue_Tag*> movedBack;
        ClipTextFollower::Scope textScope(*FMgr.ClipText());
        // Last first, as the store recovers its rows.
        for (int i = static_cast<int>(FKept.size()) - 1; i >= 0; --i) {
            if (Stop.load()) {
                task.Step();
                break;
            }
            const TKeptPackage& kept = FKept[static_cast<size_t>(i)];
            const bool canUndo = kept.Written && !kept.KeptFile.isEmpty();
            if (canUndo && (kept.MovedTo.isEmpty() ? RestorePackage(kept) : RestoreMovedPackage(kept))) {
                // Only a package that came back gets its row back; a moved one's
                // row is found by its new name and takes the old one again.
                TNV_DB_FieldValue_Tag* row = FRows->Items(i)->DBValue();
                if (!kept.MovedTo.isEmpty()) {
                    row->FileName = kept.MovedTo;
                    row->NewFileName = kept.FileName;
                    movedBack.push_back(row);
                }
                FRows->Items(i)->SetIsDBValueChanged(true);
                ++RestoredCount;
            }
            task.Step();
        }
        FRows->DoRecover();
        // The slides' text index follows the packages that went back to their old names.
        for (const TNV_DB_FieldValue_Tag* row : movedBack)
            FMgr.ClipText()->Changed(*row, row->FileName);
        return true;
    });
    Forget();
    return ok;
}
