// "remove": the selected clips' packages to the trash and their rows out of
// the listings, as the clear dialog does; a stop brings all of them back.
#pragma once

#include "cli/SelectionCommand.h"

#include <QStringList>

class RemoveCommand : public SelectionCommand
{
public:
    QString Name() const override { return QStringLiteral("remove"); }
    QString Synopsis() const override;
    QString Description() const override;
    int Run(CliSession& Session, const CliArguments& Arguments) override;

private:
    // Files is the selection's packages as they were named before the removal.
    void ReportNotRemoved(const QStringList& Files, const QList<bool>& Existed) const;
};
