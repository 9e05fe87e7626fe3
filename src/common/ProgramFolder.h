// The program folder: where the executable lies, with config/, Res/ and db/ beside it.
#pragma once

#include <QString>

class ProgramFolder
{
public:
    // The executable's folder without a trailing separator, or the override.
    static QString Path();
    // Tests point the program folder at a temporary one; an empty path clears it.
    static void SetOverride(const QString& folder);
};
