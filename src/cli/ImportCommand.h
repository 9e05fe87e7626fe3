// "import PATH...": packages and folders into the library, as the import
// dialog takes a drop (at most 100 packages named directly); it tells how many
// held a content the library has already and can leave those out.
#pragma once

#include "cli/CliCommand.h"

class ImportCommand : public CliCommand
{
public:
    QString Name() const override { return QStringLiteral("import"); }
    QString Synopsis() const override { return QStringLiteral("PATH... [--skip-duplicates]"); }
    QString Description() const override;
    QSet<QString> Flags() const override { return {QStringLiteral("skip-duplicates")}; }
    int Run(CliSession& Session, const CliArguments& Arguments) override;
};
