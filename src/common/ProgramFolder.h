// The program folder: where config/ and Res/ lie. In the build tree that is
// the executable's folder, which also takes db/ and has the library beside it;
// an installed program finds its resources in <prefix>/share/slidora and keeps
// its index and default library in the user's own folders.
#pragma once

#include <QString>

class ProgramFolder
{
public:
    // Where each part lives for a given executable folder.
    struct TLayout
    {
        QString Resources;      // holds config/ and Res/ (and DebugMode.o)
        QString Data;           // holds db/
        QString DefaultLibrary; // the library root when the settings name none
        bool IsInstalled = false;
    };
    // Installed: no config/ beside the executable but one in ../share/slidora.
    // The user's folders (data folder, documents) serve when installed or when
    // the executable's folder cannot be written.
    static TLayout ResolveLayout(const QString& ExecutableFolder);

    // The folder of config/ and Res/ without a trailing separator, or the override.
    static QString Path();
    // The folder that holds db/.
    static QString DataPath();
    // The default library root ("我的Slidora").
    static QString DefaultLibraryPath();
    // Tests point the program folder at a temporary one (the build-tree layout
    // there); an empty path clears it.
    static void SetOverride(const QString& folder);
};
