// A real Firebird 3 server for the tests: a child process listening on a free
// port of 127.0.0.1, with a root folder, security database, user and data
// folder of its own, stopped with its whole process group at the end.
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <sys/types.h>

class FirebirdTestServer
{
public:
    // Prepares the root folder and starts the server; Running() tells whether it came up.
    FirebirdTestServer();
    ~FirebirdTestServer();
    FirebirdTestServer(const FirebirdTestServer&) = delete;
    FirebirdTestServer& operator=(const FirebirdTestServer&) = delete;

    // The one server of the test program, started on first use and stopped at exit.
    static FirebirdTestServer& Shared();

    bool Running() const { return FPid > 0; }
    // Why the server does not run, for the message of a skipped test.
    QString Error() const { return FError; }
    // When set, a server that cannot run fails the tests instead of skipping them.
    static bool Required();

    int Port() const { return FPort; }
    QString UserName() const;
    QString Password() const { return FPassword; }
    QString DataFolder() const;
    // "127.0.0.1/<port>:<data folder>/<name>", the form a team member's setting takes.
    QString DatabaseString(const QString& Name) const;

    // Stops the server and waits for it; the data folder stays until destruction.
    void Stop();
    // Ends the server at once, as a crash or a power cut would, with its
    // clients' attachments broken in the middle of their work.
    void Kill();
    // Starts a stopped server again on its port with its folders and user.
    bool Restart();

private:
    bool Prepare();
    bool Start();
    bool WaitUntilListening();

    QTemporaryDir FRoot;
    QString FPassword;
    QString FError;
    int FPort = 0;
    pid_t FPid = 0;
};
