// "duplicates": the clips that hold the same content under other names or
// with other classifications, group by group, with their paths.
#pragma once

#include "cli/CliCommand.h"

class DuplicatesCommand : public CliCommand
{
public:
    QString Name() const override { return QStringLiteral("duplicates"); }
    QString Synopsis() const override { return QStringLiteral("[--json]"); }
    QString Description() const override;
    QSet<QString> Flags() const override { return {QStringLiteral("json")}; }
    int Run(CliSession& Session, const CliArguments& Arguments) override;
};
