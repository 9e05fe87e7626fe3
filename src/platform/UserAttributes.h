// The extended attributes of the user namespace ("user.*"), where desktops
// keep tags, ratings and comments of a file: carried over to a file that
// takes another one's place.
#pragma once

#include <QByteArray>

class UserAttributes
{
public:
    // Gives the file open as `toFd` every user attribute of the file at
    // `fromPath`. True when there are none or the file system keeps none;
    // false when one could not be read or set.
    static bool Copy(const QByteArray& fromPath, int toFd);
};
