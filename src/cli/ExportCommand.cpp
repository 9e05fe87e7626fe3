// ExportCommand: the library's export of a selection, stopped by CopyToPathStop.
#include "cli/ExportCommand.h"

#include "cli/CliArguments.h"
#include "cli/CliSession.h"
#include "cli/PackageTrouble.h"
#include "cli/ProgressLine.h"
#include "cli/StopSignal.h"
#include "cli/ViewSelection.h"
#include "index/NV_DB_Mgr.h"
#include "library/NV_PPTControlCenter.h"
#include "library/NV_PPTFile_Mgr.h"
#include "platform/NV_Win7TaskBar_ProgressMgr.h"
#include "platform/ProgressRun.h"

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
    if (Arguments.Positionals().isEmpty())
        return UsageError(QStringLiteral("name the target folder"));
    const QString dir = Arguments.Positionals().first();
    if (!QFileInfo(dir).isDir())
        return UsageError(QStringLiteral("no such folder: %1").arg(dir));
    const QStringList packages = Arguments.Positionals().mid(1);
    TIntegerList select;
    if (const int status = SelectClips(Session, Arguments, packages, select); status != cesOk)
        return status;

    TNV_PPTFile_Mgr& mgr = Session.FileMgr();
    std::atomic<bool> workStop{false};
    mgr.CopyToPathStop() = false;
    int exported = 0;
    bool done = false;
    {
        const StopSignal stop({&workStop, &mgr.CopyToPathStop()});
        const ProgressRun run(Session.Progress());
        const ProgressLine line(Session.Progress(), QStringLiteral("export"));
        done = mgr.ExportPPTToDir(&select, QFileInfo(dir).absoluteFilePath(), exported);
    }
    if (workStop) {
        Out(QStringLiteral("素材导出已终止 (export stopped; %1 copies made stay)").arg(exported));
        return cesFailed;
    }
    if (!done) {
        Err(QStringLiteral("导出素材出错！\n您可以尝试重新导出"));
        return Failed(QStringLiteral("the export failed"));
    }
    if (exported < select.Count())
        ReportNotExported(*Session.ControlCenter().DBMgr(), select, QFileInfo(dir).absoluteFilePath(),
                          select.Count() - exported);
    Out(QStringLiteral("已经完成素材导出"));
    Out(CountLine(select.Count(), exported));
    return exported == select.Count() ? cesOk : cesFailed;
}

void ExportCommand::ReportNotExported(const TNV_DB_Mgr& Db, const TIntegerList& Select, const QString& Dir,
                                      int Failures) const
{
    // The export keeps no record of which copies failed: name those whose
    // cause can be seen, and count the rest.
    int explained = 0;
    for (const std::int32_t position : Select) {
        const TNV_DB_FieldValue_Tag* row = Db.Items(position);
        const QString file = row != nullptr ? row->FileName : QString();
        const QString reason = PackageTrouble::WhyNotCopied(file, Dir);
        if (reason.isEmpty())
            continue;
        NotDone(file, QStringLiteral("not exported"), reason);
        ++explained;
    }
    if (Failures > explained)
        Err(QStringLiteral("slidora-cli %1: %2 more packages could not be copied (is the disk full?)")
                .arg(Name())
                .arg(Failures - explained));
}
