// The tool's subcommands, in the order the help text lists them.
#pragma once

#include "cli/CliCommand.h"

#include <memory>
#include <vector>

class CommandTable
{
public:
    CommandTable();
    // Null for an unknown name.
    CliCommand* Find(const QString& Name) const;
    QString Usage() const;
    // Parses the words after the command name, opens the session and runs it.
    int Run(CliCommand& Command, const QStringList& Words) const;

private:
    std::vector<std::unique_ptr<CliCommand>> FCommands;
};
