// Making a new local index file so that it is never seen half made: the file
// is built under a temporary name beside its place and renamed into place only
// once its schema and version are committed and it is closed.
#pragma once

#include "index/NV_DB_ConnectParams.h"

#include <functional>

class TNV_DB_FileCreator
{
public:
    // Runs after the schema is made and before its version is recorded.
    using TBeforeVersion = std::function<void()>;

    // Creates params.Database (a local file) with its schema unless it exists
    // already, also when another process made it meanwhile; a file left
    // behind by an interrupted creation is cleared away first. Throws EFbError.
    static void Create(const TNV_DB_ConnectParams& Params, const TBeforeVersion& BeforeVersion = {});

    // Where the file is built, beside the file itself.
    static QString TemporaryName(const QString& Database);
};
