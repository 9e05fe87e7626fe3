// A subcommand that acts on clips named by path or by a view of the library
// (export, remove, classify): the view's options, and finding the clips.
#pragma once

#include "cli/CliCommand.h"

#include <QStringList>

class TIntegerList;

class SelectionCommand : public CliCommand
{
public:
    QSet<QString> ValueOptions() const override;
    QSet<QString> Flags() const override;

protected:
    // Fills Select with the current rows of the named clips; cesOk, or the
    // status of the usage error or failure already reported.
    int SelectClips(CliSession& Session, const CliArguments& Arguments, const QStringList& Packages,
                    TIntegerList& Select) const;
};
