// LauncherEntryProgress: "Update" signals carrying progress and visibility.
#include "platform/LauncherEntryProgress.h"

#include <QCryptographicHash>
#include <QDBusMessage>
#include <QVariantMap>

namespace {
QDBusConnection sessionBusOrNone()
{
    return QDBusConnection::sessionBus();
}
} // namespace

LauncherEntryProgress::LauncherEntryProgress()
    : LauncherEntryProgress(sessionBusOrNone(), QString::fromLatin1(DefaultAppUri))
{
}

LauncherEntryProgress::LauncherEntryProgress(const QDBusConnection& connection, const QString& appUri)
    : FConnection(connection), FAppUri(appUri)
{
}

QString LauncherEntryProgress::ObjectPath(const QString& appUri)
{
    // Any valid object path will do; docks match the signal by the app URI.
    const QByteArray hash = QCryptographicHash::hash(appUri.toUtf8(), QCryptographicHash::Md5).toHex();
    return QStringLiteral("/com/canonical/unity/launcherentry/") + QString::fromLatin1(hash);
}

bool LauncherEntryProgress::IsAvailable() const
{
    return FConnection.isConnected();
}

void LauncherEntryProgress::SetProgressValue(std::uint64_t completed, std::uint64_t total)
{
    FProgress = total == 0 ? 0.0 : std::min(1.0, static_cast<double>(completed) / static_cast<double>(total));
    SendUpdate();
}

void LauncherEntryProgress::SetProgressState(std::uint32_t flags)
{
    // The launcher entry knows only a visible bar and an "urgent" mark; an
    // error or a paused run is shown as urgent, no flags hide the bar.
    FVisible = (flags & (Normal | Error | Paused | Indeterminate)) != 0;
    FUrgent = (flags & (Error | Paused)) != 0;
    SendUpdate();
}

void LauncherEntryProgress::SendUpdate()
{
    if (!IsAvailable())
        return;
    QDBusMessage signal =
        QDBusMessage::createSignal(ObjectPath(FAppUri), QString::fromLatin1(Interface), QStringLiteral("Update"));
    QVariantMap properties;
    properties.insert(QStringLiteral("progress"), FProgress.load());
    properties.insert(QStringLiteral("progress-visible"), FVisible.load());
    properties.insert(QStringLiteral("urgent"), FUrgent.load());
    signal << FAppUri << properties;
    FConnection.send(signal);
}
