// Read-only access to a ZIP archive on disk through libzip: its entries by
// index and the bounded extraction of one entry. An independent reader against
// which tests and the fuzzer check the product's own ZIP code.
#pragma once

#include <QByteArray>
#include <QString>

struct zip;

class ZipReader
{
public:
    ZipReader() = default;
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // Opens the archive read-only; false for a missing file or one that is
    // not a readable ZIP archive.
    bool Open(const QString& fileName);
    // Releases the file (needed before the same file is replaced).
    void Close();
    bool IsOpen() const { return FArchive != nullptr; }

    qint64 Count() const;
    // The entry's path inside the archive as stored, "/" separated.
    QByteArray Path(qint64 index) const;
    bool IsFolder(qint64 index) const;
    bool IsEncrypted(qint64 index) const;
    // Index of the first entry that is not a folder and whose path equals
    // `path` exactly (letter case counts); -1 when there is none.
    qint64 ZipPathIndexOf(const QByteArray& path) const;
    // The entry's uncompressed bytes. False for an encrypted entry, an entry
    // larger than `maxSize` (declared or actual), or damaged data.
    bool Extract(qint64 index, qint64 maxSize, QByteArray& bytes) const;

private:
    zip* FArchive = nullptr;
};
