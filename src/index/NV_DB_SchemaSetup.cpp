// The schema of a shared index, created once among concurrent clients.
#include "index/NV_DB_SchemaSetup.h"

#include "index/FbClient.h"
#include "index/FbCursor.h"
#include "index/FbSession.h"
#include "index/NV_DB_Schema.h"

#include <QStringList>

#include <chrono>
#include <thread>

namespace {
// A client that loses the race sees the winner's version on its next attempt;
// the attempts only bound a failure that is not a race (no right to create, say).
constexpr int C_Attempts = 5;

// The key makes the version row the claim: a second creator's insert waits for
// the first one's transaction and fails once it has committed.
const char* const C_CreateClaimedVersionTable =
    "CREATE TABLE SLIDORA_SCHEMA (n_version INTEGER NOT NULL, CONSTRAINT PK_SLIDORA_SCHEMA PRIMARY KEY (n_version))";

QStringList UserTables(TFbSession& session)
{
    auto transaction = session.Begin(TFbTransaction::fbtReadOnlySnapshot);
    auto statement = session.Statement(
        *transaction,
        QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
    auto cursor = statement->Open(*transaction, {});
    QStringList names;
    while (cursor->Next())
        names << cursor->Row().String(0);
    cursor->Close();
    transaction->Commit();
    return names;
}
} // namespace

void TNV_DB_SchemaSetup::Prepare(TFbSession& session)
{
    for (int attempt = 1;; ++attempt) {
        try {
            // Each upgrade step keeps what exists and the last one commits the
            // version, so a member that lost the race to another upgrader
            // finds the work done, or what is left of it, on its next attempt.
            if (!CreateIfEmpty(session))
                TNV_DB_Schema::Upgrade(session);
            session.ClearStatements();
            return;
        } catch (const EFbError&) {
            // Lost a race to another member, or cannot go on at all: look again.
            session.ClearStatements();
            if (attempt >= C_Attempts)
                throw;
            std::this_thread::sleep_for(std::chrono::milliseconds(50 * attempt));
        }
    }
}

bool TNV_DB_SchemaSetup::CreateIfEmpty(TFbSession& session)
{
    const QStringList tables = UserTables(session);
    if (!tables.contains(QStringLiteral("SLIDORA_SCHEMA"))) {
        if (!tables.isEmpty())
            return false; // someone else's database: the upgrade refuses it with its message
        // Two clients may both get here; the loser's statement fails and it looks again.
        auto transaction = session.Begin(TFbTransaction::fbtReadWrite);
        session.ExecuteImmediate(*transaction, QString::fromLatin1(C_CreateClaimedVersionTable));
        transaction->Commit();
    }
    // Every object and the version row commit together: a creator that dies
    // half-way leaves the database as empty as it found it.
    auto transaction = session.Begin(TFbTransaction::fbtReadWrite);
    {
        auto statement = session.Statement(*transaction, QStringLiteral("SELECT COUNT(*) FROM SLIDORA_SCHEMA"));
        auto cursor = statement->Open(*transaction, {});
        const bool recorded = cursor->Next() && cursor->Row().Integer(0) > 0;
        cursor->Close();
        if (recorded)
            return false;
    }
    session.ExecuteImmediate(
        *transaction,
        QStringLiteral("INSERT INTO SLIDORA_SCHEMA (n_version) VALUES (%1)").arg(TNV_DB_Schema::C_SchemaVersion));
    for (const QString& sql : TNV_DB_Schema::ObjectStatements())
        session.ExecuteImmediate(*transaction, sql);
    transaction->Commit();
    return true;
}

bool TNV_DB_SchemaSetup::CreateDatabase(const TNV_DB_ConnectParams& params, QString& Error)
{
    try {
        auto session = TFbSession::Create(params);
        Prepare(*session);
        return true;
    } catch (const EFbError& error) {
        Error = error.Message();
        return false;
    }
}
