// CliCommand: output helpers shared by the subcommands.
#include "cli/CliCommand.h"

#include <QTextStream>
#include <cstdio>

void CliCommand::Out(const QString& Line)
{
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
    if (Done == Selected)
        return QStringLiteral("共计 %1 个").arg(Done);
    return QStringLiteral("共计 %1 个。成功 %2 个，失败 %3 个。").arg(Selected).arg(Done).arg(Selected - Done);
}
