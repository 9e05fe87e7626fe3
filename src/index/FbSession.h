// One attachment to the index database with its prepared statements; a
// session serves one thread at a time.
#pragma once

#include "index/FbStatement.h"
#include "index/FbTransaction.h"
#include "index/NV_DB_ConnectParams.h"

#include <QHash>
#include <QString>
#include <firebird/Interface.h>

#include <memory>

class TFbSession
{
public:
    // Attaches to an existing database; throws EFbError.
    static std::unique_ptr<TFbSession> Attach(const TNV_DB_ConnectParams& params);
    // Creates a new database file (UTF8, dialect 3) and attaches to it; throws EFbError.
    static std::unique_ptr<TFbSession> Create(const TNV_DB_ConnectParams& params);
    ~TFbSession();
    TFbSession(const TFbSession&) = delete;
    TFbSession& operator=(const TFbSession&) = delete;

    std::unique_ptr<TFbTransaction> Begin(TFbTransaction::Kind kind);
    // The statement for this text, prepared once per session and kept; holders of an
    // open cursor keep the statement alive through the shared pointer.
    std::shared_ptr<TFbStatement> Statement(TFbTransaction& transaction, const QString& sql);
    // Runs DDL or other text without values or results.
    void ExecuteImmediate(TFbTransaction& transaction, const QString& sql);
    // Forgets prepared statements, e.g. after the schema changed.
    void ClearStatements() { FStatements.clear(); }

private:
    TFbSession(Firebird::IAttachment* attachment, int lockTimeoutSeconds)
        : FHandle(attachment), FLockTimeoutSeconds(lockTimeoutSeconds)
    {
    }
    static std::unique_ptr<TFbSession> Open(const TNV_DB_ConnectParams& params, bool create);

    Firebird::IAttachment* FHandle;
    int FLockTimeoutSeconds;
    QHash<QString, std::shared_ptr<TFbStatement>> FStatements;
};
