// "categories": the configured category tree with the positions, codes and
// texts the other subcommands accept.
#pragma once

#include "cli/CliCommand.h"

class CategoriesCommand : public CliCommand
{
public:
    QString Name() const override { return QStringLiteral("categories"); }
    QString Synopsis() const override { return QStringLiteral("[--json]"); }
    QString Description() const override;
    QSet<QString> Flags() const override { return {QStringLiteral("json")}; }
    bool NeedsIndex() const override { return false; }
    int Run(CliSession& Session, const CliArguments& Arguments) override;
};
