// ExportCommand: the library's export of a selection, stopped by CopyToPathStop.
#include "cli/ExportCommand.h"

#include "cli/CliArguments.h"
#include "cli/CliOperation.h"
#include "cli/CliSession.h"
#include "cli/PackageTrouble.h"
#include "cli/ViewSelection.h"
#include "index/NV_DB_Mgr.h"
#include "library/NV_FileList_Obj.h"
#include "library/NV_PPTControlCenter.h"
#include "library/NV_PPTFile_Mgr.h"

#include <QDir>
#include <QFileInfo>

QString ExportCommand::Synopsis() const
{
    return QStringLiteral("DIR (PACKAGE... | ") + ViewSelection::Synopsis() + QStringLiteral(")");
}

QString ExportCommand::Description() const
{
    return QStringLiteral("copy clips of the library into a folder");
}

int ExportCommand::Run(CliSession& Session, const CliArguments& Arguments)
{
    // The first positional is the target folder, and any further positionals are package names.
    if (Arguments.Positionals().isEmpty())
        return UsageError(QStringLiteral("name the target folder"));
    const QString dir = Arguments.Positionals().first();
    // The folder is checked before any selection is made, so a bad folder never starts a query.
    if (!QFileInfo(dir).isDir())
        return UsageError(QStringLiteral("no such folder: %1").arg(dir));
    const QStringList packages = Arguments.Positionals().mid(1);
    TIntegerList select;
    // Any status other than cesOk from SelectClips is returned unchanged.
    if (const int status = SelectClips(Session, Arguments, packages, select); status != cesOk)
        return status;

    TNV_PPTFile_Mgr& mgr = Session.FileMgr();
    int exported = 0;
    // A snapshot of the folder before the export. ReportNotExported needs it to replay the naming
    // the export applied.
    const QSet<QString> before = EntriesOf(dir);
    // Lowers CopyToPathStop and lets the first Ctrl+C raise it for as long as the operation lasts.
    CliOperation operation(Session, QStringLiteral("export"), {&mgr.CopyToPathStop()});
    const bool done = mgr.ExportPPTToDir(&select, QFileInfo(dir).absoluteFilePath(), exported);
    // Finish erases the progress line before any result is printed.
    operation.Finish();
    // Stopped is checked before done, so a stopped export returns status 1 and keeps the copies it
    // made.
    if (operation.Stopped()) {
        Out(QStringLiteral("素材导出已终止 (export stopped; %1 copies made stay)").arg(exported));
        return cesFailed;
    }
    if (!done) {
        Err(QStringLiteral("导出素材出错！\n您可以尝试重新导出"));
        return Failed(QStringLiteral("the export failed"));
    }
    // The per-package report is rebuilt only when fewer copies were made than rows were selected.
    if (exported < select.Count())
        ReportNotExported(*Session.ControlCenter().DBMgr(), select, QFileInfo(dir).absoluteFilePath(), before);
    Out(QStringLiteral("已经完成素材导出"));
    Out(CountLine(select.Count(), exported));
    // A partial export prints its counts and then exits with status 1.
    return exported == select.Count() ? cesOk : cesFailed;
}

QSet<QString> ExportCommand::EntriesOf(const QString& Dir)
{
    // Hidden and system entries are included, so the names they hold count as taken in the replay.
    const QStringList names =
        QDir(Dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    return QSet<QString>(names.begin(), names.end());
}

void ExportCommand::ReportNotExported(const TNV_DB_Mgr& Db, const TIntegerList& Select, const QString& Dir,
                                      const QSet<QString>& Before) const
{
    // The export copies in the selection's order under the first free name:
    // replay that over the folder as it was, and a name the replay expects
    // but the folder lacks is a package not exported.
    const QSet<QString> after = EntriesOf(Dir);
    // taken starts as the folder's earlier contents and grows with each name the replay finds.
    QSet<QString> taken = Before;
    for (const std::int32_t position : Select) {
        const TNV_DB_FieldValue_Tag* row = Db.Items(position);
        // A position with no row gives an empty name, and such a package is always reported as not
        // exported.
        const QString file = row != nullptr ? row->FileName : QString();
        const QString name = TNV_FileList_Obj::NameOf(file);
        QString expected = name;
        // Example: if "a.pptx" is taken, the replay tries "a (1).pptx", then "a (2).pptx", and so
        // on. A name without a dot, such as "notes", becomes "notes (1)".
        if (taken.contains(name)) {
            const qsizetype dot = name.lastIndexOf(u'.');
            const QString base = dot < 0 ? name : name.left(dot);
            const QString extension = dot < 0 ? QString() : name.mid(dot);
            for (int i = 1; taken.contains(expected); ++i)
                expected = QStringLiteral("%1 (%2)%3").arg(base).arg(i).arg(extension);
        }
        // A name that is found is marked as taken, so a later package with the same name expects
        // the next number.
        if (!name.isEmpty() && after.contains(expected)) {
            taken.insert(expected);
            continue;
        }
        // The empty-reason fallback keeps every reported line with a cause.
        QString reason = PackageTrouble::WhyNotCopied(file, Dir);
        NotDone(file, QStringLiteral("not exported"), reason.isEmpty() ? QStringLiteral("the copy failed") : reason);
    }
}
