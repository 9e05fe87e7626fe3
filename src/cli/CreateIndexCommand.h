// "create-index": makes the shared index database on a Firebird server, as
// the settings name it ("host:path" or "host/port:path"), with the settings'
// user, who must be allowed to create databases there.
#pragma once

#include "cli/CliCommand.h"

class CreateIndexCommand : public CliCommand
{
public:
    QString Name() const override { return QStringLiteral("create-index"); }
    QString Synopsis() const override { return QString(); }
    QString Description() const override;
    // It makes the database the session would otherwise fail to open.
    bool NeedsIndex() const override { return false; }
    int Run(CliSession& Session, const CliArguments& Arguments) override;
};
