// Joining a folder and a relative or absolute name, with "\" and "/" both
// accepted as separators on input; the result uses "/". Splitting a path
// read from disk into its folder and its name.
#pragma once

#include <QString>

QString JoinPath(const QString& folder, const QString& name);

// Position of the last separator of a path read from disk, -1 without one.
// Only Windows takes "\" for a separator there: on Linux it is an ordinary
// character of a file name, and splitting at it would name another file.
qsizetype LastPathSeparator(const QString& path);
// The folder part of such a path without a trailing separator ("/" for a
// name at the root), empty when the path has no separator.
QString FolderOfPath(const QString& path);
// The name after the last separator; the whole path when it has none.
QString NameOfPath(const QString& path);
