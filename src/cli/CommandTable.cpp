// CommandTable: the list of subcommands and the run of one.
#include "cli/CommandTable.h"

#include "cli/CategoriesCommand.h"
#include "cli/ClassifyCommand.h"
#include "cli/CliArguments.h"
#include "cli/CliSession.h"
#include "cli/CountCommand.h"
#include "cli/CreateIndexCommand.h"
#include "cli/DuplicatesCommand.h"
#include "cli/ExportCommand.h"
#include "cli/ImportCommand.h"
#include "cli/InfoCommand.h"
#include "cli/ListCommand.h"
#include "cli/RemoveCommand.h"
#include "cli/RescanCommand.h"
#include "cli/SearchCommand.h"

// The order of the push_back calls is the order Usage lists the commands. Find returns the first
// match, so every name must differ for each command to be reachable.
CommandTable::CommandTable()
{
    FCommands.push_back(std::make_unique<ImportCommand>());
    FCommands.push_back(std::make_unique<RescanCommand>());
    FCommands.push_back(std::make_unique<ListCommand>());
    FCommands.push_back(std::make_unique<CountCommand>());
    FCommands.push_back(std::make_unique<ClassifyCommand>());
    FCommands.push_back(std::make_unique<ExportCommand>());
    FCommands.push_back(std::make_unique<RemoveCommand>());
    FCommands.push_back(std::make_unique<InfoCommand>());
    FCommands.push_back(std::make_unique<CategoriesCommand>());
    FCommands.push_back(std::make_unique<CreateIndexCommand>());
    FCommands.push_back(std::make_unique<DuplicatesCommand>());
    FCommands.push_back(std::make_unique<SearchCommand>());
}

CliCommand* CommandTable::Find(const QString& Name) const
{
    // A linear, case-sensitive comparison against each command's Name().
    for (const auto& command : FCommands)
        if (command->Name() == Name)
            return command.get();
    return nullptr;
}

QString CommandTable::Usage() const
{
    QString text = QStringLiteral("Usage: slidora-cli <command> [arguments]\n\nCommands:\n");
    for (const auto& command : FCommands)
        text += QStringLiteral("  %1  %2\n").arg(command->Name().leftJustified(10), command->Description());
    text += QStringLiteral(
        "\n'slidora-cli help <command>' shows a command's arguments.\n"
        "CATEGORY: 0..4, a category's code or text (see 'categories'); 5 or 'bin' for the awaiting-sorting bin.\n"
        "AXIS and OPTION: a position, code or text from 'categories'; OPTION 'none' means no value.\n"
        "Ctrl+C stops a running operation as the stop button does; a second Ctrl+C aborts at once.\n"
        "Exit status: 0 done, 1 failed or stopped, 2 usage error.\n");
    return text;
}

int CommandTable::Run(CliCommand& Command, const QStringList& Words) const
{
    CliArguments arguments;
    // Arguments are parsed before the session is made, so a usage error (status 2) never opens the
    // index.
    if (!arguments.Parse(Words, Command.ValueOptions(), Command.Flags()))
        return Command.UsageError(arguments.Error());
    // The session exists only for this call and connects to the index only when the command says
    // it needs it.
    CliSession session(Command.NeedsIndex());
    // Ready is false only when a needed index failed to open. That is reported with status 1, not
    // as a usage error.
    if (!session.Ready())
        return Command.Failed(session.Error());
    return Command.Run(session, arguments);
}
