// Handing clips, folders and web addresses to the desktop's default programs.
#pragma once

#include <QString>

class TIntegerList;
class TNV_DB_Mgr;

// The most clips opened by one command.
inline constexpr int C_MaxOpenClips = 10;

namespace ClipOpener {
// Opens the files of the listed rows that exist, in the list's order; returns how many.
int OpenClips(const TNV_DB_Mgr& DBMgr, const TIntegerList& Rows);
// Opens an existing file or folder; false when it is not there or nothing took it.
bool OpenLocalPath(const QString& Path);
// Opens a web address; an empty one does nothing.
bool OpenWebAddress(const QString& Address);
} // namespace ClipOpener
