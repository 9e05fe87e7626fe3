// SingleInstance: the local socket and its lock file.
#include "windows/SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QRegularExpression>

#include <unistd.h>

namespace {
constexpr int C_ConnectMs = 1000;
constexpr int C_LockMs = 5000;
const QByteArray C_ShowRequest = QByteArrayLiteral("show\n");
} // namespace

SingleInstance::SingleInstance(const QString& Name, QObject* Parent)
    : QObject(Parent), FName(Name.isEmpty() ? DefaultName() : Name)
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::DefaultName()
{
    QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty())
        display = qEnvironmentVariable("DISPLAY");
    display.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
    return QStringLiteral("slidora-%1-%2").arg(::getuid()).arg(display);
}

bool SingleInstance::HandOver() const
{
    QLocalSocket socket;
    socket.connectToServer(FName);
    if (!socket.waitForConnected(C_ConnectMs))
        return false;
    socket.write(C_ShowRequest);
    socket.waitForBytesWritten(C_ConnectMs);
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::Claim()
{
    QLockFile lock(QDir::tempPath() + QStringLiteral("/") + FName + QStringLiteral(".lock"));
    // Without the lock the check still runs: a start is never refused for it.
    lock.tryLock(C_LockMs);
    if (HandOver())
        return false;
    // Nobody answers: whatever socket file is there was left by a crash.
    QLocalServer::removeServer(FName);
    FServer = new QLocalServer(this);
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    if (!FServer->listen(FName))
        return true; // no socket: this instance runs alone, just unreachable
    connect(FServer, &QLocalServer::newConnection, this, &SingleInstance::OnConnection);
    return true;
}

void SingleInstance::OnConnection()
{
    while (QLocalSocket* socket = FServer->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            while (socket->canReadLine())
                if (socket->readLine() == C_ShowRequest)
                    emit ShowRequested();
        });
    }
}
