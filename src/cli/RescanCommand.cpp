// RescanCommand: the library's rescan of one folder, stopped through both of
// its stop flags.
#include "cli/RescanCommand.h"

#include "cli/CategoryLookup.h"
#include "cli/CliArguments.h"
#include "cli/CliOperation.h"
#include "cli/CliSession.h"
#include "common/NV_LibraryLayout.h"
#include "library/NV_PPTControlCenter.h"
#include "library/NV_PPTFile_Mgr.h"

QString RescanCommand::Description() const
{
    return QStringLiteral("read categories' folders again (0..4, code or text; 5 or 'bin' for the "
                          "awaiting-sorting folder; 'all' for the six) and update the index");
}

int RescanCommand::Run(CliSession& Session, const CliArguments& Arguments)
{
    // Every word is resolved before any folder is touched, so one unknown category aborts the
    // whole command with nothing rescanned.
    if (Arguments.Positionals().isEmpty())
        return UsageError(QStringLiteral("name a category"));
    const CategoryLookup lookup(*Session.ControlCenter().CategoryInfo_XML());
    QList<int> folders;
    for (const QString& word : Arguments.Positionals()) {
        if (word == QLatin1String("all")) {
            // Duplicates are kept: "all 2" rescans folder 2 twice.
            for (int level1 = 0; level1 < C_Level1Index_Count; ++level1)
                folders << level1;
            continue;
        }
        const int level1 = lookup.Level1Index(word);
        if (level1 < 0)
            return UsageError(QStringLiteral("unknown category '%1'").arg(word));
        folders << level1;
    }
    // Stops at the first failure; folders rescanned earlier keep their update.
    for (const int level1 : folders)
        if (const int status = RescanOne(Session, level1); status != cesOk)
            return status;
    return cesOk;
}

int RescanCommand::RescanOne(CliSession& Session, int Level1) const
{
    TNV_PPTFile_Mgr& mgr = Session.FileMgr();
    // The label carries the folder index, for example "rescan 5".
    CliOperation operation(Session, QStringLiteral("rescan %1").arg(Level1),
                           {&mgr.CopyToPathStop(), &mgr.UpdateClipBinStop()});
    const bool done = mgr.UpdateClipBinAndDB(Level1);
    operation.Finish();
    if (done) {
        ReportNotPlaced(mgr);
        Out(QStringLiteral("%1: 已经完成素材更新").arg(TNV_LibraryLayout::Level1DirName(Level1)));
        // The count shown is the manager's ImportRowCount after the rescan.
        Out(QStringLiteral("共计 %1 个").arg(mgr.ImportRowCount()));
        return cesOk;
    }
    // Empty() runs on both the stopped and the failed path, before either message is printed.
    mgr.Empty();
    if (operation.Stopped()) {
        Out(QStringLiteral("已经终止素材更新"));
        return Failed(QStringLiteral("rescan stopped"));
    }
    Err(QStringLiteral("更新素材夹出错！\n您可以尝试重新更新"));
    return Failed(QStringLiteral("the rescan of %1 failed").arg(TNV_LibraryLayout::Level1DirName(Level1)));
}
