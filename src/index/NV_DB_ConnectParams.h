// The values one attachment to the index database is opened with.
#pragma once

#include <QString>

struct TNV_DB_ConnectParams
{
    // A local file path (embedded engine) or "host:path" / "host/port:path" for a server.
    QString Database;
    QString UserName;
    QString Password;
    QString CharSet = QStringLiteral("UTF8");
    int SQLDialect = 3;

    // True when Database names a file on this machine rather than a server.
    bool IsLocalFile() const;
};
