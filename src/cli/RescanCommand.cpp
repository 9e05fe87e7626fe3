// RescanCommand: the library's rescan of one folder, stopped through both of
// its stop flags.
#include "cli/RescanCommand.h"

#include "cli/CategoryLookup.h"
#include "cli/CliArguments.h"
#include "cli/CliSession.h"
#include "cli/ProgressLine.h"
#include "cli/StopSignal.h"
#include "index/NV_DB_Mgr.h"
#include "library/NV_PPTControlCenter.h"
#include "library/NV_PPTFile_Mgr.h"
#include "platform/NV_Win7TaskBar_ProgressMgr.h"

QString RescanCommand::Description() const
{
    return QStringLiteral("read a category's folder (0..4, code or text; 5 or 'bin' for the awaiting-sorting "
                          "folder) again and update the index");
}

int RescanCommand::Run(CliSession& Session, const CliArguments& Arguments)
{
    if (Arguments.Positionals().size() != 1)
        return UsageError(QStringLiteral("name one category"));
    const int level1 =
        CategoryLookup(*Session.ControlCenter().CategoryInfo_XML()).Level1Index(Arguments.Positionals().first());
    if (level1 < 0)
        return UsageError(QStringLiteral("unknown category '%1'").arg(Arguments.Positionals().first()));

    TNV_PPTFile_Mgr& mgr = Session.FileMgr();
    std::atomic<bool> workStop{false};
    mgr.CopyToPathStop() = false;
    mgr.UpdateClipBinStop() = false;
    bool done = false;
    {
        const StopSignal stop({&workStop, &mgr.CopyToPathStop(), &mgr.UpdateClipBinStop()});
        Session.Progress().Clear();
        const ProgressLine line(Session.Progress(), QStringLiteral("rescan"));
        done = mgr.UpdateClipBinAndDB(level1);
    }
    Session.Progress().Clear();
    if (done) {
        Out(QStringLiteral("已经完成素材更新"));
        Out(QStringLiteral("共计 %1 个").arg(mgr.DBMgr()->Count()));
        return cesOk;
    }
    mgr.Empty();
    if (workStop) {
        Out(QStringLiteral("已经终止素材更新"));
        return Failed(QStringLiteral("rescan stopped"));
    }
    Err(QStringLiteral("更新素材夹出错！\n您可以尝试重新更新"));
    return Failed(QStringLiteral("the rescan failed"));
}
