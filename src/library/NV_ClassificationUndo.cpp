// TNV_ClassificationUndo: keeping packages and rows before a write, and
// putting them back.
#include "library/NV_ClassificationUndo.h"

#include "common/DebugMode.h"
#include "index/NV_DB_FieldValue_Tag.h"
#include "index/NV_DB_Mgr.h"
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

bool TNV_ClassificationUndo::Write(const TIntegerList& SelectList, const TRowChange& Change, int& ChangedCount,
                                   int& WriteCount)
{
    ChangedCount = 0;
    WriteCount = 0;
    Forget();
    TNV_DB_Mgr& db = *FMgr.DBMgr();
    TIntegerList changed;
    for (int i = 0; i < SelectList.Count(); ++i) {
        TNV_DB_FieldValue_Tag* row = db.Items(SelectList.Get(i));
        if (row == nullptr)
            continue;
        TNV_DB_FieldValue_Tag before;
        before.Assign(row);
        if (!Change(*row))
            continue;
        changed.Add(SelectList.Get(i));
        if (TNV_Backup_FileInfoAndDB_Item* item = FRows->AddBackup(nvpptfiletypePPTX))
            item->DBValue()->Assign(&before);
    }
    ChangedCount = changed.Count();
    if (changed.Count() == 0 || FRows->Count() != changed.Count()) {
        Forget();
        return changed.Count() == 0;
    }
    KeepPackages(changed);
    const bool ok = FMgr.WritePPTAndDB(&changed, false, WriteCount);
    for (int i = 0; i < changed.Count(); ++i) {
        TKeptPackage& kept = FKept[static_cast<size_t>(i)];
        TNV_DB_FieldValue_Tag* row = db.Items(changed.Get(i));
        TNV_DB_FieldValue_Tag* saved = FRows->Items(i)->DBValue();
        // A rewrite puts a new file in the package's place.
        const FileIdentity now = FileIdentity::OfPath(QFile::encodeName(kept.FileName));
        kept.Written = kept.Before.IsValid() && now.IsValid() && now != kept.Before;
        if (kept.Written) {
            kept.After = now;
            FWritten.Add(changed.Get(i));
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

bool TNV_ClassificationUndo::Undo(const std::atomic<bool>& Stop, int& RestoredCount)
{
    RestoredCount = 0;
    const bool ok = GuardedCall(false, [&] {
        ScopedProgressTask task(static_cast<int>(FKept.size()));
        // Last first, as the store recovers its rows.
        for (int i = static_cast<int>(FKept.size()) - 1; i >= 0; --i) {
            if (Stop.load()) {
                task.Step();
                break;
            }
            const TKeptPackage& kept = FKept[static_cast<size_t>(i)];
            if (kept.Written && !kept.KeptFile.isEmpty() && RestorePackage(kept)) {
                // Only a package that came back gets its row back.
                FRows->Items(i)->SetIsDBValueChanged(true);
                ++RestoredCount;
            }
            task.Step();
        }
        FRows->DoRecover();
        return true;
    });
    Forget();
    return ok;
}
