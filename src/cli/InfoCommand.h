// "info PATH": the classification one package carries, decoded as an import
// would decode it, without importing it.
#pragma once

#include "cli/CliCommand.h"

class InfoCommand : public CliCommand
{
public:
    QString Name() const override { return QStringLiteral("info"); }
    QString Synopsis() const override { return QStringLiteral("PATH [--json]"); }
    QString Description() const override;
    QSet<QString> Flags() const override { return {QStringLiteral("json")}; }
    bool NeedsIndex() const override { return false; }
    int Run(CliSession& Session, const CliArguments& Arguments) override;
};
