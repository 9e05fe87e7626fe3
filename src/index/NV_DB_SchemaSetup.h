// Making an index of a database that a team shares on a server: the database
// may be created by one member and found empty by several at once, so the
// schema goes in whole, once, whoever comes first.
#pragma once

#include "index/NV_DB_ConnectParams.h"

#include <QString>

class TFbSession;

class TNV_DB_SchemaSetup
{
public:
    // Gives an empty database the schema, exactly once among clients attaching
    // together, or brings an existing index up to the current version, which
    // several clients may also attempt together.
    // Throws EFbError for a database that holds other tables but no index.
    static void Prepare(TFbSession& session);
    // Creates the database a "host:path" or "host/port:path" string names on
    // its server, with the schema. False with the engine's reason in Error.
    static bool CreateDatabase(const TNV_DB_ConnectParams& params, QString& Error);

private:
    // True when this call created the schema, false when the database
    // already records a version or holds tables of something else.
    static bool CreateIfEmpty(TFbSession& session);
};
