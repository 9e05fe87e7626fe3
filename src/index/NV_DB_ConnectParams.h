// The values one attachment to the index database is opened with.
#pragma once

#include <QString>

struct TNV_DB_ConnectParams
{
    // A local file path (embedded engine) or "host:path" / "host/port:path" for a
    // server. A path starting with "/" or a drive letter (C:\ or C:/) is always
    // local, even when it holds a ":"; any other text with a ":" names a server.
    QString Database;
    QString UserName;
    QString Password;
    QString CharSet = QStringLiteral("UTF8");
    int SQLDialect = 3;
    // For a database this program creates: every page write reaches the disk
    // before the engine goes on. Off trades safety against power loss for speed.
    bool ForcedWrites = true;
    // How long a write waits for a row that another attachment (another team
    // member, or another thread) holds before the engine reports a conflict.
    int LockTimeoutSeconds = 10;

    // True when Database names a file on this machine rather than a server.
    bool IsLocalFile() const;
};
