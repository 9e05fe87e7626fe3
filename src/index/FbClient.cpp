// Firebird client entry points and error formatting.
#include "index/FbClient.h"

#include <ibase.h>

EFbError::EFbError(const QString& message, bool conflict)
    : std::runtime_error(message.toStdString()), FConflict(conflict)
{
}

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

EFbError TFbClient::ErrorOf(const Firebird::IStatus* status)
{
    bool conflict = false;
    if (status) {
        // The error vector: pairs of an argument kind and its value, ended by isc_arg_end.
        const ISC_STATUS* item = const_cast<Firebird::IStatus*>(status)->getErrors();
        while (item && *item != isc_arg_end) {
            const ISC_STATUS kind = item[0];
            const ISC_STATUS value = item[1];
            if (kind == isc_arg_gds && (value == isc_deadlock || value == isc_lock_conflict ||
                                        value == isc_update_conflict || value == isc_lock_timeout))
                conflict = true;
            item += kind == isc_arg_cstring ? 3 : 2;
        }
    }
    return EFbError(FormatStatus(status), conflict);
}
