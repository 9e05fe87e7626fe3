// "rescan CATEGORY...": reads level-1 folders again and brings the index in
// line with their packages, as the rescan dialog does for one.
#pragma once

#include "cli/CliCommand.h"

class RescanCommand : public CliCommand
{
public:
    QString Name() const override { return QStringLiteral("rescan"); }
    QString Synopsis() const override { return QStringLiteral("CATEGORY... | all"); }
    QString Description() const override;
    int Run(CliSession& Session, const CliArguments& Arguments) override;

private:
    int RescanOne(CliSession& Session, int Level1) const;
};
