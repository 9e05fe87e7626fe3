// Replacing a file's whole content so that, whatever fails, the old content
// stays untouched: temporary file in the same folder, flushed, renamed over.
#pragma once

#include <QString>

#include <functional>

class AtomicFileReplace
{
public:
    // Fills `buffer` with up to `size` bytes; returns the count, 0 at the end,
    // -1 on an error (which abandons the replacement).
    using ChunkReader = std::function<qint64(char* buffer, qint64 size)>;

    // Writes everything `read` yields to a new file beside `target`, gives it
    // the target's permissions (and owner, where allowed), flushes it to disk
    // and renames it over `target`. On failure `target` is unchanged and no
    // temporary file remains; a crash before the rename leaves no named file
    // where the file system supports unnamed temporary files.
    static bool Replace(const QString& target, const ChunkReader& read);
};
