// "remove": the selected clips' packages to the trash and their rows out of
// the listings, as the clear dialog does; a stop brings all of them back.
#pragma once

#include "cli/CliCommand.h"

class RemoveCommand : public CliCommand
{
public:
    QString Name() const override { return QStringLiteral("remove"); }
    QString Synopsis() const override;
    QString Description() const override;
    QSet<QString> ValueOptions() const override;
    QSet<QString> Flags() const override;
    int Run(CliSession& Session, const CliArguments& Arguments) override;
};
