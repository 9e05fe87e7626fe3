// Reading single parts of a ZIP package straight from its central directory:
// only the directory and the wanted entries are read from disk.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include "package/ZipCentralDirectory.h"
#include "platform/FileIdentity.h"

class ZipPartReader
{
public:
    // Opens the file and reads its central directory; false for a file that
    // is not a single-disk ZIP archive with a well-formed directory.
    bool Open(const QString& fileName);
    void Close();

    qint64 Count() const { return FDirectory.Count(); }
    QByteArray Path(qint64 index) const { return FDirectory.Path(index); }
    // Index of the first entry that is not a folder and whose path equals
    // `path` exactly (letter case counts); -1 when there is none.
    qint64 ZipPathIndexOf(const QByteArray& path) const { return FDirectory.ZipPathIndexOf(path); }
    // The entry's uncompressed bytes, checked against its size and CRC. False
    // for an encrypted entry, a method other than stored or deflated, an
    // entry larger than `maxSize` (declared or actual), or damaged data.
    bool Extract(qint64 index, qint64 maxSize, QByteArray& bytes);
    // Like Extract, but an entry larger than `maxSize` gives its first
    // `maxSize` bytes with `cut` set instead of failing; those cannot be
    // checked against the CRC, which covers the whole entry.
    bool ExtractHead(qint64 index, qint64 maxSize, QByteArray& bytes, bool& cut);

    // The open archive's directory, valid until Close.
    const ZipCentralDirectory& Directory() const { return FDirectory; }
    // The file as it was when opened, for telling later whether another
    // program has saved over it since.
    const FileIdentity& Identity() const { return FIdentity; }

private:
    bool ReadAt(quint64 offset, qint64 length, QByteArray& bytes);
    bool Inflate(quint64 offset, const ZipDirectoryEntry& entry, QByteArray& bytes);
    bool InflateHead(quint64 offset, const ZipDirectoryEntry& entry, qint64 length, QByteArray& bytes);
    // Where the entry's data starts, checked to lie inside the file.
    bool DataOffset(const ZipDirectoryEntry& entry, quint64& offset);

    QFile FFile;
    ZipCentralDirectory FDirectory;
    FileIdentity FIdentity;
};
