// Creating the index file under a temporary name and renaming it into place.
#include "index/NV_DB_FileCreator.h"

#include "index/FbClient.h"
#include "index/FbSession.h"
#include "index/NV_DB_Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

namespace {
// How long a start waits for another process that is creating the same file.
constexpr int C_CreateWaitMs = 60 * 1000;
} // namespace

QString TNV_DB_FileCreator::TemporaryName(const QString& Database)
{
    return Database + QStringLiteral(".creating");
}

void TNV_DB_FileCreator::Create(const TNV_DB_ConnectParams& Params, const TBeforeVersion& BeforeVersion)
{
    const QString folder = QFileInfo(Params.Database).absolutePath();
    if (!QDir().mkpath(folder))
        throw EFbError(QStringLiteral("cannot create the folder %1").arg(folder));
    // Only one process builds the file at a time; a lock left by one that was
    // killed names a process that is gone, which QLockFile takes as stale.
    QLockFile lock(Params.Database + QStringLiteral(".lock"));
    if (!lock.tryLock(C_CreateWaitMs))
        throw EFbError(QStringLiteral("another program is creating %1").arg(Params.Database));
    if (QFileInfo::exists(Params.Database))
        return;

    TNV_DB_ConnectParams building = Params;
    building.Database = TemporaryName(Params.Database);
    if (QFileInfo::exists(building.Database) && !QFile::remove(building.Database))
        throw EFbError(QStringLiteral("cannot remove the unfinished %1").arg(building.Database));
    try {
        std::unique_ptr<TFbSession> session = TFbSession::Create(building);
        TNV_DB_Schema::Create(*session, BeforeVersion);
    } catch (...) {
        QFile::remove(building.Database);
        throw;
    }
    // The session is closed: the engine no longer holds the file. The rename
    // never replaces, so a file that appeared meanwhile is kept.
    if (!QFile::rename(building.Database, Params.Database)) {
        QFile::remove(building.Database);
        if (!QFileInfo::exists(Params.Database))
            throw EFbError(QStringLiteral("cannot rename %1 into place").arg(building.Database));
    }
}
