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
const QByteArray C_TokenPrefix = QByteArrayLiteral("activation-token ");
const char* const C_TokenVariable = "XDG_ACTIVATION_TOKEN";

// The token the desktop gave this start: Wayland's, else the X11 startup id.
QByteArray OwnActivationToken()
{
    for (const char* name : {C_TokenVariable, "DESKTOP_STARTUP_ID"}) {
        const QByteArray token = qgetenv(name).trimmed();
        if (!token.isEmpty() && !token.contains('\n'))
            return token;
    }
    return {};
}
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
    if (const QByteArray token = OwnActivationToken(); !token.isEmpty())
        socket.write(C_TokenPrefix + token + '\n');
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
            while (socket->canReadLine()) {
                const QByteArray line = socket->readLine();
                if (line.startsWith(C_TokenPrefix)) {
                    socket->setProperty("activationToken", line.mid(C_TokenPrefix.size()).trimmed());
                } else if (line == C_ShowRequest) {
                    FLastActivationToken = QString::fromUtf8(socket->property("activationToken").toByteArray());
                    // Only for the activation the handlers make now: a token is
                    // good once, and no child process should inherit it.
                    if (!FLastActivationToken.isEmpty())
                        qputenv(C_TokenVariable, FLastActivationToken.toUtf8());
                    emit ShowRequested();
                    qunsetenv(C_TokenVariable);
                }
            }
        });
    }
}
