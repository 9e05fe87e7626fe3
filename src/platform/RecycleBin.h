// The desktop's recycle bin: moving a file there (undoable by the user) and
// showing it.
#pragma once

#include <QString>

class RecycleBin
{
public:
    // Moves the file or folder to the trash; false when it could not be moved
    // (the file then stays where it is).
    static bool MoveToTrash(const QString& path);
    // Opens the trash in the desktop's file manager.
    static bool Open();
};
