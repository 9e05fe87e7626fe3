// RemoveCommand: the library's removal of a selection, stopped by DeletePPTFileStop.
#include "cli/RemoveCommand.h"

#include "cli/CliArguments.h"
#include "cli/CliOperation.h"
#include "cli/CliSession.h"
#include "cli/PackageTrouble.h"
#include "cli/ViewSelection.h"
#include "index/NV_DB_Mgr.h"
#include "library/NV_PPTControlCenter.h"
#include "library/NV_PPTFile_Mgr.h"

#include <QFileInfo>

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
    // SelectClips has already reported any usage error or failure, so its status is passed on
    // unchanged.
    if (const int status = SelectClips(Session, Arguments, Arguments.Positionals(), select); status != cesOk)
        return status;

    TNV_PPTFile_Mgr& mgr = Session.FileMgr();
    // The rows change under the removal: keep the names and what was there.
    QStringList files;
    // Records whether each file was present before the removal, so afterwards a vanished file can
    // be told apart from one that was never there. A missing row gives an empty name, which counts
    // as absent.
    QList<bool> existed;
    for (const std::int32_t position : select) {
        const TNV_DB_FieldValue_Tag* row = mgr.DBMgr()->Items(position);
        files << (row != nullptr ? row->FileName : QString());
        existed << QFileInfo::exists(files.back());
    }
    int removed = 0;
    // The operation is handed the manager's delete stop flag, so a stop request ends
    // DeletePPTToRecycleBin.
    CliOperation operation(Session, QStringLiteral("remove"), {&mgr.DeletePPTFileStop()});
    const bool done = mgr.DeletePPTToRecycleBin(&select, removed);
    operation.Finish();
    if (operation.Stopped()) {
        Out(QStringLiteral("已经终止清理"));
        return Failed(QStringLiteral("removal stopped; every clip removed in this run is back"));
    }
    if (!done) {
        Err(QStringLiteral("清理素材出错！\n您可以尝试重新清理"));
        return Failed(QStringLiteral("the removal failed"));
    }
    // Reasons for single files are looked up only when the count falls short.
    if (removed < select.Count())
        ReportNotRemoved(files, existed);
    Out(QStringLiteral("已经完成素材清理"));
    Out(CountLine(select.Count(), removed));
    // A partial removal still prints the summary but ends with cesFailed.
    return removed == select.Count() ? cesOk : cesFailed;
}

void RemoveCommand::ReportNotRemoved(const QStringList& Files, const QList<bool>& Existed) const
{
    for (qsizetype i = 0; i < Files.size(); ++i) {
        // Gone now and there before: removed.
        if (Existed.at(i) && !QFileInfo::exists(Files.at(i)))
            continue;
        QString reason = PackageTrouble::WhyNotRemoved(Files.at(i));
        if (reason.isEmpty())
            reason = QStringLiteral("could not be moved to the trash");
        NotDone(Files.at(i), QStringLiteral("not removed"), reason);
    }
}
