// Reading single parts of a ZIP package straight from its central directory:
// only the directory and the wanted entries are read from disk. The reading
// path's counterpart of ZipReader, which the rewrite still uses.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <vector>

class ZipPartReader
{
public:
    // Opens the file and reads its central directory; false for a file that
    // is not a single-disk ZIP archive with a well-formed directory.
    bool Open(const QString& fileName);
    void Close();

    qint64 Count() const { return static_cast<qint64>(FEntryOffsets.size()); }
    QByteArray Path(qint64 index) const;
    // Index of the first entry that is not a folder and whose path equals
    // `path` exactly (letter case counts); -1 when there is none.
    qint64 ZipPathIndexOf(const QByteArray& path) const;
    // The entry's uncompressed bytes, checked against its size and CRC. False
    // for an encrypted entry, a method other than stored or deflated, an
    // entry larger than `maxSize` (declared or actual), or damaged data.
    bool Extract(qint64 index, qint64 maxSize, QByteArray& bytes);

private:
    struct EntryLocation
    {
        quint16 flags = 0;
        quint16 method = 0;
        quint32 crc = 0;
        quint64 compressedSize = 0;
        quint64 size = 0;
        quint64 localHeaderOffset = 0;
    };
    bool ReadAt(quint64 offset, qint64 length, QByteArray& bytes);
    bool FindEndOfDirectory(quint64& directoryOffset, quint64& directorySize, quint64& entryCount);
    bool LocateEntry(qint64 index, EntryLocation& location) const;
    bool ReadStored(quint64 offset, const EntryLocation& location, QByteArray& bytes);
    bool Inflate(quint64 offset, const EntryLocation& location, QByteArray& bytes);

    QFile FFile;
    quint64 FFileSize = 0;
    quint64 FDirectoryOffset = 0;
    QByteArray FDirectory;
    std::vector<quint32> FEntryOffsets; // each entry's record within FDirectory
};
