// CreateIndexCommand: the first team member's step towards a shared library.
#include "cli/CreateIndexCommand.h"

#include "cli/CliArguments.h"
#include "index/NV_DB_SchemaSetup.h"
#include "index/dbfrmDataModule.h"

QString CreateIndexCommand::Description() const
{
    return QStringLiteral("create the shared index database on the server the Database/Database setting names");
}

// Session goes unused, and because NeedsIndex is false, no connection was opened before this runs.
int CreateIndexCommand::Run(CliSession& /*Session*/, const CliArguments& Arguments)
{
    // No options are declared, so Parse already rejected any option; only stray positionals are
    // left to refuse here.
    if (!Arguments.Positionals().isEmpty())
        return UsageError(QStringLiteral("takes no arguments"));
    const TNV_DB_ConnectParams params = TdbfrmDataModule::ProgramConnectParams();
    // A local-file index is refused, because that file is made on first start and there is nothing
    // to create on a server.
    if (params.IsLocalFile())
        return Failed(QStringLiteral("the index is the local file %1, which is made on first start; set "
                                     "Database/Database to host:/path or host/port:/path for a shared index")
                          .arg(params.Database));
    QString error;
    // CreateDatabase fills error on failure, and the message passes that text on.
    if (!TNV_DB_SchemaSetup::CreateDatabase(params, error))
        return Failed(QStringLiteral("the index database %1 could not be created: %2").arg(params.Database, error));
    Out(QStringLiteral("created the index database %1").arg(params.Database));
    return cesOk;
}
