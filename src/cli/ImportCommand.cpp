// ImportCommand: collecting the paths, then the four import phases with the
// dialog's stop rules (a stop during the copy phase undoes that phase).
#include "cli/ImportCommand.h"

#include "cli/CliArguments.h"
#include "cli/CliOperation.h"
#include "cli/CliSession.h"
#include "library/NV_PPTFile_Mgr.h"

#include <QFileInfo>

namespace {
// The limit is compared with the size of FileList after every path is added. Folders are counted
// separately in DirList.
constexpr int C_MaxNamedPackages = 100;
}

QString ImportCommand::Description() const
{
    return QStringLiteral("copy packages (.pptx .potx .ppsx) and folders of packages into the library; "
                          "--skip-duplicates leaves out those whose content the library holds already");
}

int ImportCommand::Run(CliSession& Session, const CliArguments& Arguments)
{
    const QStringList paths = Arguments.Positionals();
    if (paths.isEmpty())
        return UsageError(QStringLiteral("name at least one file or folder"));
    // Every path is checked for existence before the manager is touched, so one bad path changes
    // nothing.
    for (const QString& path : paths)
        if (!QFileInfo::exists(path))
            return UsageError(QStringLiteral("no such file or folder: %1").arg(path));

    TNV_PPTFile_Mgr& mgr = Session.FileMgr();
    // The manager is cleared first so that nothing left from an earlier use is imported.
    mgr.Empty();
    const bool skipDuplicates = Arguments.Has(QStringLiteral("skip-duplicates"));
    mgr.SetSkipDuplicates(skipDuplicates);
    for (const QString& path : paths)
        if (!mgr.AddFileOrDir(QFileInfo(path).absoluteFilePath()))
            Err(QStringLiteral("slidora-cli import: ignored (not a package or folder to import): %1").arg(path));
    // Over the limit, the manager is emptied again and the command exits with status 2 without
    // importing anything.
    if (mgr.FileList().size() > C_MaxNamedPackages) {
        mgr.Empty();
        Err(QStringLiteral("抱歉，每次最多可导入100个素材文件！\n请重新选择素材文件\n"
                           "(at most 100 packages may be named at once; name their folder instead)"));
        return cesUsage;
    }
    Out(QStringLiteral("共添加 %1 个素材").arg(mgr.FileList().size()));
    Out(QStringLiteral("文件夹 %1 个").arg(mgr.DirList().size()));
    // The counts above are printed even when both lists are empty; only then is this reported as a
    // failure.
    if (mgr.FileList().empty() && mgr.DirList().isEmpty())
        return Failed(QStringLiteral("nothing to import"));

    // CopyToPathStop is lowered and tied to Ctrl+C. The phases also receive the operation's own
    // stop flag.
    CliOperation operation(Session, QStringLiteral("import"), {&mgr.CopyToPathStop()});
    const TNV_PPTFile_Mgr::ImportOutcome outcome = mgr.RunImportPhases(operation.StopFlag());
    operation.Finish();
    // After a stop, the manager is emptied, and the message states that nothing was imported.
    if (outcome == TNV_PPTFile_Mgr::ImportOutcome::Stopped) {
        mgr.Empty();
        return Failed(QStringLiteral("import stopped; nothing was imported"));
    }
    // Any outcome other than Done or Stopped counts as an error and is reported with status 1.
    if (outcome != TNV_PPTFile_Mgr::ImportOutcome::Done) {
        mgr.Empty();
        Err(QStringLiteral("导入素材出错！\n您可以尝试重新添加"));
        return Failed(QStringLiteral("the import failed; packages copied without their index rows were taken back"));
    }
    // Packages not placed are reported only after a successful run.
    ReportNotPlaced(mgr);
    // Duplicates are listed one by one only when they were left out. Otherwise they are just
    // counted below.
    for (const auto& duplicate : mgr.ImportDuplicates())
        if (skipDuplicates)
            NotDone(duplicate.FileName, QStringLiteral("left out"),
                    QStringLiteral("the same content is in the library already: %1").arg(duplicate.HeldBy));
    Out(QStringLiteral("已经完成素材添加"));
    // The total is the number of index rows written, not the number of packages named.
    Out(QStringLiteral("共计 %1 个").arg(mgr.ImportRowCount()));
    const qsizetype duplicates = static_cast<qsizetype>(mgr.ImportDuplicates().size());
    if (skipDuplicates)
        Out(QStringLiteral("left out, already in the library: %1").arg(duplicates));
    else
        Out(QStringLiteral("already in the library (same content): %1%2")
                .arg(duplicates)
                .arg(duplicates > 0 ? QStringLiteral(" (see 'slidora-cli duplicates')") : QString()));
    return cesOk;
}
