// Copying a file so that the destination is either complete or absent: the
// bytes go to a temporary file in the destination folder, which then takes the
// destination name in one step. In fail-if-exists mode an existing file is
// never replaced, even when another process creates it meanwhile.
#pragma once

#include <QString>

class SafeFileCopy
{
public:
    enum class Mode { FailIfExists, Overwrite };

    // Copies contents, permission bits and modification time. False on any
    // failure (source missing, destination present in FailIfExists mode, full
    // disk, no rights); no temporary file is left behind either way.
    static bool Copy(const QString& source, const QString& destination, Mode mode);

    // Gives `destination` the file `source` names, as a hard link where the
    // file system allows: that needs no room for the bytes, so it cannot fail
    // on a full disk, and the file stays reachable under `destination` when
    // `source` is later moved or unlinked. Elsewhere a flushed copy. The mode
    // is that of Copy; a symbolic link is linked itself, not its target.
    static bool LinkOrCopy(const QString& source, const QString& destination, Mode mode);

    // Keeps the present bytes of `source` under `destination` (replacing it) as a
    // safety copy before `source` is replaced by a rename. Where the file system
    // allows, this is a hard link: the replacement gets a new file, so the link
    // keeps the old bytes at no cost. Elsewhere a plain copy, not flushed: the
    // source itself stays intact until its replacement is complete.
    static bool Snapshot(const QString& source, const QString& destination);

    // Prefix of the temporary files, so that folder walks can pass them over.
    static constexpr const char* TempPrefix = ".~slidora-";

private:
    enum class LinkResult { Placed, Failed, NoLinks };
    // Links `source` to a temporary name beside `destination` and renames it
    // over `destination`. NoLinks where no link could be made at all.
    static LinkResult LinkOver(const QString& source, const QString& destination, int linkFlags);
    static bool CopyFile(const QString& source, const QString& destination, Mode mode, bool flush);
};
