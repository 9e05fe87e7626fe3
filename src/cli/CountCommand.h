// "count": how many clips a view holds, or, without a view, each category's
// count and the library's total as the main window counts them.
#pragma once

#include "cli/CliCommand.h"

class CountCommand : public CliCommand
{
public:
    QString Name() const override { return QStringLiteral("count"); }
    QString Synopsis() const override;
    QString Description() const override;
    QSet<QString> ValueOptions() const override;
    QSet<QString> Flags() const override;
    int Run(CliSession& Session, const CliArguments& Arguments) override;

private:
    int CountCategories(CliSession& Session, bool Json) const;
};
