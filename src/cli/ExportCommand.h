// "export DIR ...": copies of the selected clips' packages into a folder, as the
// export dialog makes them.
#pragma once

#include "cli/SelectionCommand.h"

class ExportCommand : public SelectionCommand
{
public:
    QString Name() const override { return QStringLiteral("export"); }
    QString Synopsis() const override;
    QString Description() const override;
    int Run(CliSession& Session, const CliArguments& Arguments) override;
};
