// Clearing away the temporary files of copies and rewrites that a crash cut
// short: they carry a name only this program gives (SafeFileCopy::TempPrefix,
// letters and digits, ".tmp") and are otherwise never looked at again.
#pragma once

#include <QString>
#include <QStringView>

#include <chrono>

class StaleTemporaryFiles
{
public:
    // Whether `fileName` (no folder) is a name this program gives its
    // temporary files.
    static bool IsTemporaryName(QStringView fileName);

    // Removes the regular files with such a name in `folder` and the folders
    // below it (links to folders are not followed) that were not modified for
    // `age`: a live copy or rewrite keeps writing its file. Returns how many.
    static int RemoveBelow(const QString& folder, std::chrono::seconds age);
};
