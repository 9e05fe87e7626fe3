// CliCommand: output helpers shared by the subcommands.
#include "cli/CliCommand.h"

#include "cli/PackageTrouble.h"
#include "library/NV_PPTFile_Mgr.h"

#include <QTextStream>
#include <cstdio>

void CliCommand::Out(const QString& Line)
{
    // A new stream is made on each call and flushes when it is destroyed at the end of the call,
    // so each line is written out whole before the call returns.
    QTextStream stream(stdout);
    stream << Line << '\n';
}

void CliCommand::Err(const QString& Line)
{
    QTextStream stream(stderr);
    stream << Line << '\n';
}

int CliCommand::UsageError(const QString& Message) const
{
    // %1, the command name, appears twice, so the usage line repeats it before the synopsis.
    Err(QStringLiteral("slidora-cli %1: %2\nusage: slidora-cli %1 %3").arg(Name(), Message, Synopsis()));
    return cesUsage;
}

int CliCommand::Failed(const QString& Message) const
{
    Err(QStringLiteral("slidora-cli %1: %2").arg(Name(), Message));
    return cesFailed;
}

QString CliCommand::CountLine(int Selected, int Done)
{
    // Selected 4, Done 4 gives "共计 4 个". Selected 5, Done 3 gives "共计 5 个。成功 3 个，失败 2 个。".
    if (Done == Selected)
        return QStringLiteral("共计 %1 个").arg(Done);
    return QStringLiteral("共计 %1 个。成功 %2 个，失败 %3 个。").arg(Selected).arg(Done).arg(Selected - Done);
}

void CliCommand::NotDone(const QString& File, const QString& What, const QString& Reason) const
{
    // An empty Reason is replaced by generic text, so every line ends with a cause.
    Err(QStringLiteral("slidora-cli %1: %2: %3: %4")
            .arg(Name(), File, What, Reason.isEmpty() ? QStringLiteral("the operation failed on it") : Reason));
}

void CliCommand::ReportNotPlaced(const TNV_PPTFile_Mgr& Mgr) const
{
    for (const auto& obj : Mgr.FileList()) {
        // A package already where it belongs has nothing to be copied.
        const bool inPlace =
            obj->NeedCopyToPath() + u'/' + TNV_FileList_Obj::NameOf(obj->FileName()) == obj->FileName();
        // Skipped when the package was copied, is already in place, or has no target folder.
        if (obj->IsCopyed() || inPlace || obj->NeedCopyToPath().isEmpty())
            continue;
        QString reason = PackageTrouble::WhyNotCopied(obj->FileName(), obj->NeedCopyToPath());
        // PackageTrouble found no cause, so the full-disk guess stands in for one.
        if (reason.isEmpty())
            reason = QStringLiteral("the copy failed (is the disk full?)");
        NotDone(obj->FileName(), QStringLiteral("not placed in the library"), reason);
    }
    // These are packages whose values are too long for the index to store, reported as separate
    // lines.
    for (const QString& file : Mgr.ImportTooLong())
        NotDone(file, QStringLiteral("not indexed"), QStringLiteral("a name or value is longer than the index keeps"));
}
