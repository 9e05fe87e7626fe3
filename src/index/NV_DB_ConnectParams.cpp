// Telling a local database file from a server connection string.
#include "index/NV_DB_ConnectParams.h"

namespace {
// "C:\..." or "C:/...": a drive letter, not a server named "C".
bool StartsWithDriveLetter(const QString& path)
{
    return path.size() > 2 && path.at(0).isLetter() && path.at(1) == u':' &&
           (path.at(2) == u'/' || path.at(2) == u'\\');
}
} // namespace

bool TNV_DB_ConnectParams::IsLocalFile() const
{
    // An absolute path is a file on this machine whatever it contains: a
    // folder named "a:b" must not turn it into a server "host:path".
    if (Database.startsWith(u'/') || StartsWithDriveLetter(Database))
        return true;
    if (Database.contains(QLatin1String("://")))
        return false; // inet://, xnet:// and the like
    return !Database.contains(u':');
}
