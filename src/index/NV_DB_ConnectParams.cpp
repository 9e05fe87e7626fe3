// Telling a local database file from a server connection string.
#include "index/NV_DB_ConnectParams.h"

bool TNV_DB_ConnectParams::IsLocalFile() const
{
    if (Database.contains(QLatin1String("://")))
        return false; // inet://, xnet:// and the like
    const qsizetype colon = Database.indexOf(u':');
    if (colon < 0)
        return true;
    // "C:\..." or "C:/..." is a drive letter, not a server name.
    return colon == 1 && Database.at(0).isLetter() && Database.size() > 2 &&
           (Database.at(2) == u'/' || Database.at(2) == u'\\');
}
