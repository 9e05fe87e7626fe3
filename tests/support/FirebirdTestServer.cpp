// Starting and stopping the tests' private Firebird server.
#include "support/FirebirdTestServer.h"

#include "support/TestEnvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QUuid>

#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {
constexpr int C_StartAttempts = 3;
constexpr int C_ListenTimeoutMs = 15000;
// A test server holds nothing to save; one that ignores the request is killed.
constexpr int C_StopTimeoutMs = 3000;

QString ScriptPath()
{
    return SourceDir() + QStringLiteral("/tests/support/firebird-test-server.sh");
}

sockaddr_in Loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A port nobody listens on now; the server may still lose it to another
// process before it binds, which the start attempts allow for.
int FreePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// The inode of the socket listening on 127.0.0.1:port, or empty.
QString ListenerInode(int port)
{
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly))
        return {};
    const QString local = QStringLiteral("0100007F:%1").arg(port, 4, 16, QLatin1Char('0')).toUpper();
    table.readLine(); // column titles
    while (!table.atEnd()) {
        const QStringList fields = QString::fromLatin1(table.readLine()).split(u' ', Qt::SkipEmptyParts);
        // sl local_address rem_address st tx:rx tr:when retrnsmt uid timeout inode; state 0A is LISTEN
        if (fields.size() > 9 && fields.at(1) == local && fields.at(3) == QLatin1String("0A"))
            return fields.at(9);
    }
    return {};
}

// Whether process pid holds the socket: another test program's server may
// have taken the port first, and it must not be mistaken for this one.
bool HoldsSocket(pid_t pid, const QString& inode)
{
    const QByteArray target = QStringLiteral("socket:[%1]").arg(inode).toLatin1();
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString& name : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char link[64] = {};
        const QByteArray path = QFile::encodeName(fds.filePath(name));
        const ssize_t length = ::readlink(path.constData(), link, sizeof link - 1);
        if (length > 0 && QByteArray(link, static_cast<int>(length)) == target)
            return true;
    }
    return false;
}
} // namespace

FirebirdTestServer::FirebirdTestServer()
    : FPassword(QStringLiteral("pw-") + QUuid::createUuid().toString(QUuid::Id128).left(20))
{
    if (!FRoot.isValid()) {
        FError = QStringLiteral("no temporary folder for the server");
        return;
    }
    QProcess check;
    check.start(QStringLiteral("bash"), {ScriptPath(), QStringLiteral("check")});
    if (!check.waitForFinished(30000) || check.exitStatus() != QProcess::NormalExit || check.exitCode() != 0) {
        FError = QStringLiteral("the Firebird server package (firebird3.0-server) is not installed; "
                                "run scripts/install-deps.sh");
        return;
    }
    for (int attempt = 0; attempt < C_StartAttempts && !Running(); ++attempt)
        if (Prepare())
            Start();
}

FirebirdTestServer::~FirebirdTestServer()
{
    Stop();
}

FirebirdTestServer& FirebirdTestServer::Shared()
{
    static FirebirdTestServer server;
    return server;
}

bool FirebirdTestServer::Required()
{
    return qEnvironmentVariableIntValue("SLIDORA_REQUIRE_SERVER") != 0;
}

QString FirebirdTestServer::UserName() const
{
    return QStringLiteral("SLIDORA_TEAM");
}

QString FirebirdTestServer::DataFolder() const
{
    return FRoot.filePath(QStringLiteral("data"));
}

QString FirebirdTestServer::DatabaseString(const QString& Name) const
{
    return QStringLiteral("127.0.0.1/%1:%2/%3").arg(FPort).arg(DataFolder(), Name);
}

bool FirebirdTestServer::Prepare()
{
    FPort = FreePort();
    if (FPort == 0) {
        FError = QStringLiteral("no free port on 127.0.0.1");
        return false;
    }
    QProcess prepare;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("SLIDORA_TEST_DB_PASSWORD"), FPassword);
    prepare.setProcessEnvironment(environment);
    prepare.setProcessChannelMode(QProcess::MergedChannels);
    prepare.start(QStringLiteral("bash"),
                  {ScriptPath(), QStringLiteral("prepare"), FRoot.path(), QString::number(FPort), UserName()});
    if (!prepare.waitForFinished(60000) || prepare.exitStatus() != QProcess::NormalExit || prepare.exitCode() != 0) {
        FError = QStringLiteral("preparing the server's folder failed: %1")
                     .arg(QString::fromLocal8Bit(prepare.readAll()).trimmed());
        return false;
    }
    return true;
}

bool FirebirdTestServer::Start()
{
    // Everything the child needs is made before fork: after it only system calls run.
    const QByteArray script = QFile::encodeName(ScriptPath());
    const QByteArray root = QFile::encodeName(FRoot.path());
    const QByteArray log = QFile::encodeName(FRoot.filePath(QStringLiteral("server.out")));
    const char* const argv[] = {"/bin/bash", script.constData(), "serve", root.constData(), nullptr};
    const int out = ::open(log.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // A process group of its own, so that stopping reaches whatever the server starts,
        // and the kernel ends it should this test program die without stopping it.
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
        if (out >= 0) {
            ::dup2(out, STDOUT_FILENO);
            ::dup2(out, STDERR_FILENO);
        }
        ::execv(argv[0], const_cast<char* const*>(argv));
        ::_exit(127);
    }
    if (out >= 0)
        ::close(out);
    if (pid < 0) {
        FError = QStringLiteral("the server process could not be started");
        return false;
    }
    FPid = pid;
    ::setpgid(pid, pid); // also from this side, so that a stop right away reaches the group
    if (WaitUntilListening())
        return true;
    Stop();
    return false;
}

bool FirebirdTestServer::WaitUntilListening()
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < C_ListenTimeoutMs) {
        int status = 0;
        if (::waitpid(FPid, &status, WNOHANG) == FPid) {
            FPid = 0;
            QFile log(FRoot.filePath(QStringLiteral("server.out")));
            log.open(QIODevice::ReadOnly);
            FError = QStringLiteral("the server exited at once (status %1): %2")
                         .arg(status)
                         .arg(QString::fromLocal8Bit(log.readAll()).trimmed());
            return false;
        }
        const QString inode = ListenerInode(FPort);
        if (!inode.isEmpty()) {
            if (HoldsSocket(FPid, inode))
                return true;
            FError = QStringLiteral("port %1 was taken by another process").arg(FPort);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    FError =
        QStringLiteral("the server did not listen on port %1 within %2 s").arg(FPort).arg(C_ListenTimeoutMs / 1000);
    return false;
}

void FirebirdTestServer::Stop()
{
    if (FPid <= 0)
        return;
    ::kill(-FPid, SIGTERM);
    QElapsedTimer timer;
    timer.start();
    int status = 0;
    while (::waitpid(FPid, &status, WNOHANG) == 0) {
        if (timer.elapsed() > C_StopTimeoutMs) {
            ::kill(-FPid, SIGKILL);
            ::waitpid(FPid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Anything the server left in its group goes too.
    ::kill(-FPid, SIGKILL);
    FPid = 0;
}

void FirebirdTestServer::Kill()
{
    if (FPid <= 0)
        return;
    ::kill(-FPid, SIGKILL);
    int status = 0;
    ::waitpid(FPid, &status, 0);
    FPid = 0;
}

bool FirebirdTestServer::Restart()
{
    if (Running())
        return true;
    return Start();
}
