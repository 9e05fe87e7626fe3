// "rescan CATEGORY": reads one level-1 folder again and brings the index in
// line with its packages, as the rescan dialog does.
#pragma once

#include "cli/CliCommand.h"

class RescanCommand : public CliCommand
{
public:
    QString Name() const override { return QStringLiteral("rescan"); }
    QString Synopsis() const override { return QStringLiteral("CATEGORY"); }
    QString Description() const override;
    int Run(CliSession& Session, const CliArguments& Arguments) override;
};
