// Firebird client entry points and error formatting.
#include "index/FbClient.h"

EFbError::EFbError(const QString& message) : std::runtime_error(message.toStdString()) {}

QString EFbError::Message() const
{
    return QString::fromUtf8(what());
}

TFbStatus::TFbStatus() : FStatus(TFbClient::Master()->getStatus()), FWrapper(FStatus) {}

TFbStatus::~TFbStatus()
{
    FStatus->dispose();
}

Firebird::IMaster* TFbClient::Master()
{
    static Firebird::IMaster* const master = Firebird::fb_get_master_interface();
    return master;
}

Firebird::IUtil* TFbClient::Util()
{
    return Master()->getUtilInterface();
}

Firebird::IProvider* TFbClient::Provider()
{
    // The dispatcher lives for the whole process; releasing it would unload the
    // engine while other threads may still hold attachments.
    static Firebird::IProvider* const provider = Master()->getDispatcher();
    return provider;
}

QString TFbClient::FormatStatus(const Firebird::IStatus* status)
{
    char buffer[2048] = {};
    if (status)
        Util()->formatStatus(buffer, sizeof buffer - 1, const_cast<Firebird::IStatus*>(status));
    QString text = QString::fromUtf8(buffer).trimmed();
    return text.isEmpty() ? QStringLiteral("database error") : text;
}
