// RemoveCommand: the library's removal of a selection, stopped by DeletePPTFileStop.
#include "cli/RemoveCommand.h"

#include "cli/CliArguments.h"
#include "cli/CliSession.h"
#include "cli/ProgressLine.h"
#include "cli/StopSignal.h"
#include "cli/ViewSelection.h"
#include "library/NV_PPTControlCenter.h"
#include "library/NV_PPTFile_Mgr.h"
#include "platform/NV_Win7TaskBar_ProgressMgr.h"
#include "platform/ProgressRun.h"

QString RemoveCommand::Synopsis() const
{
    return QStringLiteral("(PACKAGE... | ") + ViewSelection::Synopsis() + QStringLiteral(")");
}

QString RemoveCommand::Description() const
{
    return QStringLiteral("move clips of the library to the trash and drop them from the index");
}

int RemoveCommand::Run(CliSession& Session, const CliArguments& Arguments)
{
    TIntegerList select;
    if (const int status = SelectClips(Session, Arguments, Arguments.Positionals(), select); status != cesOk)
        return status;

    TNV_PPTFile_Mgr& mgr = Session.FileMgr();
    std::atomic<bool> workStop{false};
    mgr.DeletePPTFileStop() = false;
    int removed = 0;
    bool done = false;
    {
        const StopSignal stop({&workStop, &mgr.DeletePPTFileStop()});
        const ProgressRun run(Session.Progress());
        const ProgressLine line(Session.Progress(), QStringLiteral("remove"));
        done = mgr.DeletePPTToRecycleBin(&select, removed);
    }
    if (workStop) {
        Out(QStringLiteral("已经终止清理"));
        return Failed(QStringLiteral("removal stopped; every clip removed in this run is back"));
    }
    if (!done) {
        Err(QStringLiteral("清理素材出错！\n您可以尝试重新清理"));
        return Failed(QStringLiteral("the removal failed"));
    }
    Out(QStringLiteral("已经完成素材清理"));
    Out(CountLine(select.Count(), removed));
    return removed == select.Count() ? cesOk : cesFailed;
}
