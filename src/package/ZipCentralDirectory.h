// The central directory of a ZIP archive on disk (ZIP64 included), read once
// and then looked up entry by entry; shared by the part reader and the rewrite.
#pragma once

#include <QByteArray>

#include <vector>

// One entry as its central directory record describes it, with the ZIP64
// values already in place of the saturated 32-bit fields.
struct ZipDirectoryEntry
{
    quint16 versionMadeBy = 0;
    quint16 versionNeeded = 0;
    quint16 flags = 0;
    quint16 method = 0;
    quint32 crc = 0;
    quint64 compressedSize = 0;
    quint64 size = 0;
    quint64 localHeaderOffset = 0;
    quint16 internalAttributes = 0;
    quint32 externalAttributes = 0;
    QByteArray name;
    QByteArray extra;
    QByteArray comment;
};

class ZipCentralDirectory
{
public:
    // Reads the directory of the archive open as `fd` (not owned, kept for
    // LocateData); false for anything but a single-disk ZIP archive with a
    // well-formed directory.
    bool Read(int fd);
    void Clear();

    qint64 Count() const { return static_cast<qint64>(FEntryOffsets.size()); }
    QByteArray Path(qint64 index) const;
    // Index of the first entry that is not a folder and whose path equals
    // `path` exactly (letter case counts); -1 when there is none.
    qint64 ZipPathIndexOf(const QByteArray& path) const;
    // False for an index out of range or a malformed ZIP64 field.
    bool Entry(qint64 index, ZipDirectoryEntry& entry) const;
    QByteArray Comment() const { return FComment; }
    quint64 FileSize() const { return FFileSize; }
    int FileDescriptor() const { return FFd; }

    // Checks the entry's local header against its directory record (name,
    // method, and CRC and size unless a data descriptor follows) and that
    // header and data lie before the directory; gives where the data starts
    // and the local header's extra fields.
    bool LocateData(const ZipDirectoryEntry& entry, quint64& dataOffset, QByteArray& localExtra) const;

    // Exactly `length` bytes at `offset` of a file of `fileSize` bytes.
    static bool ReadAt(int fd, quint64 fileSize, quint64 offset, qint64 length, QByteArray& bytes);

private:
    bool FindEndOfDirectory(quint64& directorySize, quint64& entryCount);

    int FFd = -1;
    quint64 FFileSize = 0;
    quint64 FDirectoryOffset = 0;
    QByteArray FDirectory;
    QByteArray FComment;
    std::vector<quint32> FEntryOffsets; // each entry's record within FDirectory
};
