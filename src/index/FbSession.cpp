// Attaching to and creating the index database through the dispatcher.
#include "index/FbSession.h"

#include "index/FbClient.h"

#include <ibase.h>

namespace {
constexpr int C_PageSize = 16384;
constexpr int C_MaxPreparedStatements = 64;
// A server that cannot be reached is reported after this long, not after the
// client library's default of three minutes.
constexpr int C_ConnectTimeoutSeconds = 5;
} // namespace

std::unique_ptr<TFbSession> TFbSession::Attach(const TNV_DB_ConnectParams& params)
{
    return Open(params, false);
}

std::unique_ptr<TFbSession> TFbSession::Create(const TNV_DB_ConnectParams& params)
{
    return Open(params, true);
}

std::unique_ptr<TFbSession> TFbSession::Open(const TNV_DB_ConnectParams& params, bool create)
{
    // The engine takes the text before any ":" for a server's name, even in
    // "/home/u/clips 10:30/index.fdb", and then refuses the file as remote.
    // Say so plainly rather than report an unavailable database.
    if (params.IsLocalFile() && params.Database.indexOf(u':', 2) >= 0)
        throw EFbError(QStringLiteral("the embedded database engine cannot open a file whose path holds a \":\" (%1); "
                                      "choose a folder without one")
                           .arg(params.Database));
    return TFbClient::Guard([&] {
        TFbStatus status;
        Firebird::IXpbBuilder* dpb = TFbClient::Util()->getXpbBuilder(&status, Firebird::IXpbBuilder::DPB, nullptr, 0);
        Firebird::IAttachment* attachment = nullptr;
        try {
            dpb->insertString(&status, isc_dpb_user_name, params.UserName.toUtf8().constData());
            if (!params.Password.isEmpty())
                dpb->insertString(&status, isc_dpb_password, params.Password.toUtf8().constData());
            dpb->insertString(&status, isc_dpb_lc_ctype, params.CharSet.toUtf8().constData());
            dpb->insertInt(&status, isc_dpb_sql_dialect, params.SQLDialect);
            // A local file is opened in place by the engine inside this process; only a
            // "host:path" string goes through the network provider to a server.
            if (params.IsLocalFile())
                dpb->insertString(&status, isc_dpb_config, "Providers=Engine12");
            else
                dpb->insertInt(&status, isc_dpb_connect_timeout, C_ConnectTimeoutSeconds);
            if (create) {
                dpb->insertString(&status, isc_dpb_set_db_charset, params.CharSet.toUtf8().constData());
                dpb->insertInt(&status, isc_dpb_page_size, C_PageSize);
                dpb->insertInt(&status, isc_dpb_force_write, params.ForcedWrites ? 1 : 0);
            }
            const QByteArray path = params.Database.toUtf8();
            const unsigned length = dpb->getBufferLength(&status);
            const unsigned char* buffer = dpb->getBuffer(&status);
            attachment = create ? TFbClient::Provider()->createDatabase(&status, path.constData(), length, buffer)
                                : TFbClient::Provider()->attachDatabase(&status, path.constData(), length, buffer);
        } catch (...) {
            dpb->dispose();
            throw;
        }
        dpb->dispose();
        return std::unique_ptr<TFbSession>(new TFbSession(attachment, params.LockTimeoutSeconds));
    });
}

TFbSession::~TFbSession()
{
    FStatements.clear();
    try {
        TFbStatus status;
        FHandle->detach(&status); // releases on success
    } catch (const Firebird::FbException&) {
        FHandle->release();
    }
}

std::unique_ptr<TFbTransaction> TFbSession::Begin(TFbTransaction::Kind kind)
{
    return std::make_unique<TFbTransaction>(FHandle, kind, FLockTimeoutSeconds);
}

std::shared_ptr<TFbStatement> TFbSession::Statement(TFbTransaction& transaction, const QString& sql)
{
    auto found = FStatements.find(sql);
    if (found != FStatements.end())
        return found.value();
    // Listing statements vary with the filter; keep the cache bounded.
    if (FStatements.size() >= C_MaxPreparedStatements)
        FStatements.clear();
    auto statement = std::make_shared<TFbStatement>(FHandle, transaction, sql);
    FStatements.insert(sql, statement);
    return statement;
}

void TFbSession::ExecuteImmediate(TFbTransaction& transaction, const QString& sql)
{
    TFbClient::Guard([&] {
        TFbStatus status;
        const QByteArray text = sql.toUtf8();
        FHandle->execute(&status, transaction.Handle(), static_cast<unsigned>(text.size()), text.constData(), 3,
                         nullptr, nullptr, nullptr, nullptr);
    });
}
