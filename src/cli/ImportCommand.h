// "import PATH...": packages and folders into the library, as the import
// dialog takes a drop (at most 100 packages named directly).
#pragma once

#include "cli/CliCommand.h"

class ImportCommand : public CliCommand
{
public:
    QString Name() const override { return QStringLiteral("import"); }
    QString Synopsis() const override { return QStringLiteral("PATH..."); }
    QString Description() const override;
    int Run(CliSession& Session, const CliArguments& Arguments) override;
};
