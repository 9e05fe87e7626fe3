// ClassifyCommand: changing rows in memory, then the library's writes, with
// the flags dialog's backup so that a stopped level-2 write is undone.
#include "cli/ClassifyCommand.h"

#include "cli/CategoryLookup.h"
#include "cli/ClassifyChange.h"
#include "cli/CliArguments.h"
#include "cli/CliOperation.h"
#include "cli/CliSession.h"
#include "cli/PackageTrouble.h"
#include "cli/ViewSelection.h"
#include "index/NV_DB_Mgr.h"
#include "library/NV_PPTControlCenter.h"
#include "library/NV_PPTFile_Mgr.h"

QString ClassifyCommand::Synopsis() const
{
    return QStringLiteral("[--set-category CATEGORY] [--set-axis AXIS=OPTION|none]... [--set-stars N] "
                          "[--add-tag TAG]... [--remove-tag TAG]... (PACKAGE... | ") +
           ViewSelection::Synopsis() + QStringLiteral(")");
}

QString ClassifyCommand::Description() const
{
    return QStringLiteral("classify clips: category, level-2 options, star level, tags");
}

// The selection options and the change options are merged, so one parse accepts both.
QSet<QString> ClassifyCommand::ValueOptions() const
{
    QSet<QString> options = SelectionCommand::ValueOptions();
    for (const QString& option : ClassifyChange::ValueOptions())
        options.insert(option);
    return options;
}

int ClassifyCommand::Run(CliSession& Session, const CliArguments& Arguments)
{
    const CategoryLookup lookup(*Session.ControlCenter().CategoryInfo_XML());
    ClassifyChange change;
    // The change is parsed before any clips are selected, so a bad option fails before the
    // selection work begins.
    if (!change.Parse(Arguments, lookup))
        return UsageError(change.Error());
    TIntegerList select;
    // Any non-ok status from selection is returned as is.
    if (const int status = SelectClips(Session, Arguments, Arguments.Positionals(), select); status != cesOk)
        return status;
    TNV_DB_Mgr& db = *Session.ControlCenter().DBMgr();
    // Every option must exist for every clip before anything is written.
    for (const std::int32_t row : select)
        if (!change.Check(*db.Items(row), lookup))
            return UsageError(change.Error());

    TNV_PPTFile_Mgr& mgr = Session.FileMgr();
    // The operation object lives until Write returns; its StopFlag is what Write polls between
    // steps.
    const CliOperation operation(Session, QStringLiteral("classify"), {&mgr.WritePPTFileStop()});
    // This flag is set down before the writes begin.
    mgr.CopyToPathStop() = false;
    return Write(mgr, change, lookup, select, operation.StopFlag());
}

int ClassifyCommand::Write(TNV_PPTFile_Mgr& Mgr, const ClassifyChange& Change, const CategoryLookup& Lookup,
                           TIntegerList& Select, const std::atomic<bool>& Stop) const
{
    TNV_DB_Mgr& db = *Mgr.DBMgr();
    int written = 0;
    // Category-only changes skip this block, and written stays 0 until the move below.
    if (Change.ChangesRows()) {
        // The undo store saves the rows before they change, as the flags dialog does.
        if (Change.ChangesLevel2() && !Mgr.BackupDB(&Select))
            return Failed(QStringLiteral("标记素材出错！ (the rows could not be saved for undoing)"));
        // Stopping after the backup but before Apply leaves the rows in memory untouched.
        if (Stop) {
            Out(QStringLiteral("已经终止标记"));
            return Failed(QStringLiteral("stopped; nothing was written"));
        }
        for (const std::int32_t row : Select)
            if (TNV_DB_FieldValue_Tag* item = db.Items(row))
                Change.Apply(*item, Lookup);
        // The snapshot is taken after the in-memory changes but before the write, so any later
        // difference in name or stamp comes only from the write.
        const RowMarks before = Marks(db, Select);
        if (!Mgr.WritePPTAndDB(&Select, Change.ChangesLevel2(), written)) {
            Err(QStringLiteral("标记素材出错！\n您可以尝试重新标记"));
            return Failed(QStringLiteral("the write failed"));
        }
        if (Stop) {
            Out(QStringLiteral("已经终止标记"));
            // Level-2 writes report that the written packages were restored; other writes report
            // how many packages were done.
            return Failed(Change.ChangesLevel2() ? QStringLiteral("stopped; the packages written are back as they were")
                                                 : QStringLiteral("stopped after %1 packages").arg(written));
        }
        // An empty target folder tells ReportNotWritten that this was a write in place.
        if (written < Select.Count())
            ReportNotWritten(db, Select, before, QString(), Select.Count() - written);
        Out(QStringLiteral("已经完成素材标记"));
        Out(CountLine(Select.Count(), written));
    }
    if (Change.NewLevel1() < 0)
        return written == Select.Count() ? cesOk : cesFailed;
    if (Stop) {
        Out(QStringLiteral("已经终止分类"));
        return Failed(QStringLiteral("stopped before the category was written"));
    }

    // The new category is stored in memory first; WritePPTLevel1AndDB then sets written to the
    // count for this move alone.
    for (const std::int32_t row : Select)
        if (TNV_DB_FieldValue_Tag* item = db.Items(row))
            Change.ApplyLevel1(*item, Lookup);
    // A fresh snapshot is needed because the first write may already have stamped these rows.
    // Against the old marks, they would look written by the move.
    const RowMarks before = Marks(db, Select);
    if (!Mgr.WritePPTLevel1AndDB(&Select, Change.NewLevel1(), written)) {
        Err(QStringLiteral("分类标记出错！\n您可以尝试重新分类标记"));
        return Failed(QStringLiteral("the category write failed"));
    }
    if (Stop) {
        Out(QStringLiteral("已经终止分类"));
        Out(QStringLiteral("已完成的共计 %1 个").arg(written));
        // This stop path returns cesFailed directly, after printing how many packages were done.
        return cesFailed;
    }
    if (written < Select.Count())
        ReportNotWritten(db, Select, before, TNV_LibraryLayout::GetClipBinDirOfLevel1Index(Change.NewLevel1()),
                         Select.Count() - written);
    Out(QStringLiteral("已经完成素材分类标记"));
    Out(CountLine(Select.Count(), written));
    return written == Select.Count() ? cesOk : cesFailed;
}

ClassifyCommand::RowMarks ClassifyCommand::Marks(const TNV_DB_Mgr& Db, const TIntegerList& Select)
{
    RowMarks marks;
    // The lists run parallel to Select; a null row adds an empty name and a null time, so the
    // positions stay aligned.
    for (const std::int32_t position : Select) {
        const TNV_DB_FieldValue_Tag* row = Db.Items(position);
        marks.files << (row != nullptr ? row->NewFileName : QString());
        marks.stamps << (row != nullptr ? row->UpDate_DateTime_Tag : QDateTime());
    }
    return marks;
}

void ClassifyCommand::ReportNotWritten(const TNV_DB_Mgr& Db, const TIntegerList& Select, const RowMarks& Before,
                                       const QString& TargetFolder, int Failures) const
{
    int named = 0;
    for (int i = 0; i < Select.Count(); ++i) {
        const TNV_DB_FieldValue_Tag* row = Db.Items(Select.Get(i));
        const QString file = row != nullptr ? row->FileName : QString();
        // A changed file name marks a package that was moved; a changed stamp marks one the write
        // finished.
        const bool moved = row != nullptr && row->NewFileName != Before.files.at(i);
        const bool stamped = row != nullptr && row->UpDate_DateTime_Tag != Before.stamps.at(i);
        if (stamped)
            continue; // the package was written; only its index row may have failed
        QString reason;
        // A move that did not happen is explained by the target folder. Otherwise the package is
        // checked under its current name, with a fallback message when no cause is found.
        if (!TargetFolder.isEmpty() && !moved) {
            reason = PackageTrouble::WhyNotMoved(file, TargetFolder);
        } else {
            const QString now = moved ? row->NewFileName : file;
            reason = PackageTrouble::WhyNotRewritten(now);
            if (reason.isEmpty())
                reason = QStringLiteral("the package could not be rewritten (encrypted or inconsistent entries?)");
        }
        NotDone(file, moved ? QStringLiteral("moved, but not written") : QStringLiteral("not written"), reason);
        ++named;
    }
    // Failures that no package accounts for are rows whose packages were stamped. With 3 failures
    // and 1 package named, 2 are reported as index-only failures.
    if (Failures > named)
        Err(QStringLiteral("slidora-cli %1: %2 packages were written but their index rows could not be stored "
                           "(a rescan brings the index in line)")
                .arg(Name())
                .arg(Failures - named));
}
