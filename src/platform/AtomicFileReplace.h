// Replacing a file's whole content so that, whatever fails, the old content
// stays untouched: temporary file in the same folder, flushed, renamed over.
#pragma once

#include "platform/FileIdentity.h"
#include "platform/UniqueFd.h"

#include <QByteArray>
#include <QString>

#include <functional>

class AtomicFileReplace
{
public:
    // Fills `buffer` with up to `size` bytes; returns the count, 0 at the end,
    // -1 on an error (which abandons the replacement).
    using ChunkReader = std::function<qint64(char* buffer, qint64 size)>;

    explicit AtomicFileReplace(const QString& target);
    // Discards the new content unless Commit succeeded.
    ~AtomicFileReplace();
    AtomicFileReplace(const AtomicFileReplace&) = delete;
    AtomicFileReplace& operator=(const AtomicFileReplace&) = delete;

    // Creates the new file beside the target (which must be a regular file).
    // Where the file system allows it the new file has no name until Commit,
    // so a crash leaves nothing behind.
    bool Begin();
    bool Write(const char* data, qint64 size);
    // Writes `length` bytes of the file open as `sourceFd`, from `offset` on,
    // at Position(): small ranges through the write buffer, large ones file
    // to file inside the kernel where the file systems allow it.
    bool CopyFrom(int sourceFd, qint64 offset, qint64 length);
    // Position for the next Write; the file may be written out of order.
    bool Seek(qint64 offset);
    qint64 Position() const { return FPosition; }
    qint64 Size() const { return FSize; }
    // Commit replaces the target only while its path, and `fd` unless it is
    // -1, still show `identity` (taken when the old content was read): a
    // save by another program in the meantime is kept, the new content dropped.
    void RequireUnchanged(const FileIdentity& identity, int fd);
    // Gives the new file the target's permissions (and owner, where allowed)
    // and user extended attributes, flushes it to disk and renames it over
    // the target.
    bool Commit();
    // Drops the new file; the target stays as it was.
    void Discard();

    // Begin, everything `read` yields, Commit.
    static bool Replace(const QString& target, const ChunkReader& read);

private:
    bool Flush();
    bool CopyThroughMemory(int sourceFd, qint64 offset, qint64 length);
    bool Publish();
    bool TargetUnchanged() const;

    QByteArray FTarget;
    QByteArray FFolder;
    QByteArray FTempName; // empty while the file is unnamed or once renamed
    unsigned FMode = 0;
    unsigned FOwner = 0;
    unsigned FGroup = 0;
    UniqueFd FFd;
    FileIdentity FExpected; // invalid: any target will do
    int FExpectedFd = -1;
    qint64 FPosition = 0;
    qint64 FSize = 0;
    // Consecutive writes are gathered here and written at FBufferStart.
    QByteArray FBuffer;
    qint64 FBufferStart = 0;
};
