// slidora-cli: the library operations from a terminal, on the same control
// centre, settings, program-folder resources and index as the program.
#include "cli/CommandTable.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Norvel"));
    QCoreApplication::setApplicationName(QStringLiteral("Slidora"));
    // mid(1) drops the program path and leaves the subcommand and its arguments.
    const QStringList words = QCoreApplication::arguments().mid(1);
    const CommandTable commands;
    if (words.isEmpty()) {
        CliCommand::Err(commands.Usage());
        return cesUsage;
    }
    const QString& first = words.first();
    // "help NAME" prints that command's own usage. A missing or unknown NAME falls back to the
    // general usage, which still ends with cesOk.
    if (first == QLatin1String("--help") || first == QLatin1String("-h") || first == QLatin1String("help")) {
        const CliCommand* command = words.size() > 1 ? commands.Find(words.at(1)) : nullptr;
        if (command != nullptr)
            CliCommand::Out(QStringLiteral("usage: slidora-cli %1 %2\n%3")
                                .arg(command->Name(), command->Synopsis(), command->Description()));
        else
            CliCommand::Out(commands.Usage());
        return cesOk;
    }
    // Find gives null for a name that is not in the command table, which leads to the usage error
    // below.
    CliCommand* command = commands.Find(first);
    if (command == nullptr) {
        CliCommand::Err(QStringLiteral("slidora-cli: unknown command '%1'\n").arg(first) + commands.Usage());
        return cesUsage;
    }
    // The command receives only the words that follow its name.
    return commands.Run(*command, words.mid(1));
}
