// "list": the clips of a view (or every clip) as a table, JSON or paths.
#pragma once

#include "cli/CliCommand.h"

class ListCommand : public CliCommand
{
public:
    QString Name() const override { return QStringLiteral("list"); }
    QString Synopsis() const override;
    QString Description() const override;
    QSet<QString> ValueOptions() const override;
    QSet<QString> Flags() const override;
    int Run(CliSession& Session, const CliArguments& Arguments) override;
};
