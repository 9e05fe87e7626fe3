// Every length read from the file is checked against the file before it is
// used; the end record whose comment ends exactly at the end of the file wins.
#include "package/ZipCentralDirectory.h"

#include "package/ZipFormat.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

using namespace ZipFormat;

namespace {

// The first, cheap attempt: 1024 bytes hold the end record of any archive whose comment is at most
// 1002 bytes long, so most archives need only this read.
constexpr qint64 FirstTailSize = 1024;
// The end record with the longest possible comment plus the ZIP64 locator before it: 22 + 65535 +
// 20 = 65577 bytes, enough to reach any end record the file has.
constexpr qint64 LongestTailSize = EndRecordSize + 0xFFFF + Zip64LocatorSize;
// A deck's directory is a few kilobytes; 65,535 entries with long names fit.
constexpr quint64 MaxDirectorySize = 32 * 1024 * 1024;

bool HasSignature(const char* p, quint32 signature)
{
    return U32(p) == signature;
}

// Position of the end-of-directory record inside `tail`, or -1. The record
// whose comment ends exactly at the end of the file wins; failing that, the
// last well-placed one.
qint64 FindEndRecord(const QByteArray& tail)
{
    qint64 fallback = -1;
    for (qint64 at = tail.size() - EndRecordSize; at >= 0; --at) {
        const char* p = tail.constData() + at;
        if (!HasSignature(p, EndRecordSignature)) {
            continue;
        }
        // The comment length sits at offset 20, and `end` is where the comment stops. In a
        // 1024-byte tail, a record at 1002 with no comment ends at 1024 and wins at once.
        const qint64 end = at + EndRecordSize + U16(p + 20);
        if (end == tail.size()) {
            return at;
        }
        // Scanning backwards, the first record whose comment fits inside the tail is the last
        // well-placed one, and later finds do not replace it.
        if (end < tail.size() && fallback < 0) {
            fallback = at;
        }
    }
    return fallback;
}

} // namespace

bool ZipCentralDirectory::ReadAt(int fd, quint64 fileSize, quint64 offset, qint64 length, QByteArray& bytes)
{
    // The length is compared with the bytes left after `offset` instead of being added to it, so
    // huge values cannot wrap around.
    if (length < 0 || offset > fileSize || static_cast<quint64>(length) > fileSize - offset) {
        return false;
    }
    bytes.resize(length);
    qint64 done = 0;
    while (done < length) {
        // pread may return fewer bytes than asked, hence the loop.
        const ssize_t got = ::pread(fd, bytes.data() + done, static_cast<size_t>(length - done),
                                    static_cast<off_t>(offset + static_cast<quint64>(done)));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        done += got;
    }
    return true;
}

bool ZipCentralDirectory::Read(int fd)
{
    Clear();
    struct stat info = {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        return false;
    }
    FFd = fd;
    FFileSize = static_cast<quint64>(info.st_size);
    quint64 directorySize = 0;
    quint64 entryCount = 0;
    if (!FindEndOfDirectory(directorySize, entryCount) ||
        !ReadAt(FFd, FFileSize, FDirectoryOffset, static_cast<qint64>(directorySize), FDirectory)) {
        Clear();
        return false;
    }
    // Every record is at least DirectoryRecordSize bytes, which bounds the
    // count whatever the end record claims.
    FEntryOffsets.reserve(static_cast<size_t>(std::min<quint64>(entryCount, directorySize / DirectoryRecordSize)));
    // Records lie back to back; `at` is the current record's offset within FDirectory, which fits
    // the 32-bit FEntryOffsets because the directory is capped at 32 MiB.
    quint64 at = 0;
    for (quint64 entry = 0; entry < entryCount; ++entry) {
        if (at + DirectoryRecordSize > directorySize) {
            Clear();
            return false;
        }
        const char* record = FDirectory.constData() + at;
        // Name, extra field and comment lengths follow the fixed part, so a record with an 11-byte
        // name and nothing else is 57 bytes long.
        const quint64 length = DirectoryRecordSize + U16(record + 28) + U16(record + 30) + U16(record + 32);
        if (!HasSignature(record, DirectoryRecordSignature) || at + length > directorySize) {
            Clear();
            return false;
        }
        FEntryOffsets.push_back(static_cast<quint32>(at));
        at += length;
    }
    return true;
}

void ZipCentralDirectory::Clear()
{
    FFd = -1;
    FFileSize = 0;
    FDirectoryOffset = 0;
    FDirectory.clear();
    FComment.clear();
    FEntryOffsets.clear();
}

bool ZipCentralDirectory::FindEndOfDirectory(quint64& directorySize, quint64& entryCount)
{
    if (FFileSize < static_cast<quint64>(EndRecordSize)) {
        return false;
    }
    QByteArray tail;
    qint64 at = -1;
    quint64 tailStart = 0;
    for (const qint64 wanted : {FirstTailSize, LongestTailSize}) {
        const qint64 length = static_cast<qint64>(std::min<quint64>(FFileSize, static_cast<quint64>(wanted)));
        tailStart = FFileSize - static_cast<quint64>(length);
        if (!ReadAt(FFd, FFileSize, tailStart, length, tail)) {
            return false;
        }
        at = FindEndRecord(tail);
        if (at >= 0 || length == static_cast<qint64>(FFileSize)) {
            break;
        }
    }
    if (at < 0) {
        return false;
    }
    const char* end = tail.constData() + at;
    const quint16 disk = U16(end + 4);
    const quint16 directoryDisk = U16(end + 6);
    // Offset 10 holds the total entry count, not the count for this disk at offset 8.
    entryCount = U16(end + 10);
    directorySize = U32(end + 12);
    FDirectoryOffset = U32(end + 16);
    FComment = QByteArray(end + EndRecordSize, U16(end + 20));
    const bool zip64 = entryCount == Mask16 || directorySize == Mask32 || FDirectoryOffset == Mask32;
    quint64 directoryEnd = tailStart + static_cast<quint64>(at);
    if (zip64) {
        QByteArray locator;
        // The ZIP64 locator is the 20 bytes just before the end record, and its 8-byte value at
        // offset 8 gives where the ZIP64 end record starts.
        if (directoryEnd < static_cast<quint64>(Zip64LocatorSize) ||
            !ReadAt(FFd, FFileSize, directoryEnd - Zip64LocatorSize, Zip64LocatorSize, locator) ||
            !HasSignature(locator.constData(), Zip64LocatorSignature)) {
            return false;
        }
        const quint64 recordOffset = U64(locator.constData() + 8);
        QByteArray record;
        // Offsets 16 and 20 of the ZIP64 end record hold the disk numbers, which must both be zero
        // for a single-disk archive.
        if (!ReadAt(FFd, FFileSize, recordOffset, Zip64EndRecordSize, record) ||
            !HasSignature(record.constData(), Zip64EndRecordSignature) || U32(record.constData() + 16) != 0 ||
            U32(record.constData() + 20) != 0) {
            return false;
        }
        // These 64-bit values replace all three end-record values, saturated or not, and the
        // directory must then end before the ZIP64 end record.
        entryCount = U64(record.constData() + 32);
        directorySize = U64(record.constData() + 40);
        FDirectoryOffset = U64(record.constData() + 48);
        directoryEnd = recordOffset;
    } else if ((disk != 0 && disk != Mask16) || (directoryDisk != 0 && directoryDisk != Mask16)) {
        return false; // spanned archives are not packages
    }
    // The directory must fit between its offset and directoryEnd, tested by subtraction to avoid
    // overflow: with offset 1000, size 500 and directoryEnd 1500 it just fits.
    return directorySize <= MaxDirectorySize && FDirectoryOffset <= directoryEnd &&
           directorySize <= directoryEnd - FDirectoryOffset;
}

QByteArray ZipCentralDirectory::Path(qint64 index) const
{
    if (index < 0 || index >= Count()) {
        return {};
    }
    const char* record = FDirectory.constData() + FEntryOffsets[static_cast<size_t>(index)];
    return QByteArray(record + DirectoryRecordSize, U16(record + 28));
}

qint64 ZipCentralDirectory::ZipPathIndexOf(const QByteArray& path) const
{
    for (size_t index = 0; index < FEntryOffsets.size(); ++index) {
        const char* record = FDirectory.constData() + FEntryOffsets[index];
        const quint16 nameLength = U16(record + 28);
        const char* name = record + DirectoryRecordSize;
        // A name ending in '/' is a folder and is skipped, so a `path` ending in '/' never
        // matches; the scan is linear, so the first of duplicate names wins.
        if (nameLength == path.size() && std::memcmp(name, path.constData(), nameLength) == 0 &&
            !(nameLength > 0 && name[nameLength - 1] == '/')) {
            return static_cast<qint64>(index);
        }
    }
    return -1;
}

bool ZipCentralDirectory::Entry(qint64 index, ZipDirectoryEntry& entry) const
{
    if (index < 0 || index >= Count()) {
        return false;
    }
    const char* record = FDirectory.constData() + FEntryOffsets[static_cast<size_t>(index)];
    // Offsets within the fixed 46-byte record; the time and date at 12 and the start disk at 34
    // are not read.
    entry.versionMadeBy = U16(record + 4);
    entry.versionNeeded = U16(record + 6);
    entry.flags = U16(record + 8);
    entry.method = U16(record + 10);
    entry.crc = U32(record + 16);
    entry.compressedSize = U32(record + 20);
    entry.size = U32(record + 24);
    entry.internalAttributes = U16(record + 36);
    entry.externalAttributes = U32(record + 38);
    entry.localHeaderOffset = U32(record + 42);
    const quint16 nameLength = U16(record + 28);
    const quint16 extraLength = U16(record + 30);
    const char* name = record + DirectoryRecordSize;
    entry.name = QByteArray(name, nameLength);
    entry.extra = QByteArray(name + nameLength, extraLength);
    entry.comment = QByteArray(name + nameLength + extraLength, U16(record + 32));
    // ZIP64 extra field: only the fields saturated in the record, in this order.
    const char* extra = entry.extra.constData();
    const char* extraEnd = extra + extraLength;
    // Each extra field is a 2-byte id, a 2-byte length and its data; a truncated field stops the
    // walk without failing.
    while (extra + 4 <= extraEnd) {
        const quint16 id = U16(extra);
        const quint16 length = U16(extra + 2);
        const char* data = extra + 4;
        if (length > extraEnd - data) {
            break;
        }
        if (id == Zip64ExtraId) {
            const char* field = data;
            // Only saturated values appear, packed in this order: with size and offset saturated,
            // size is data bytes 0 to 7 and the offset 8 to 15, so the field needs 16 bytes.
            for (quint64* value : {&entry.size, &entry.compressedSize, &entry.localHeaderOffset}) {
                if (*value != Mask32) {
                    continue;
                }
                if (field + 8 > data + length) {
                    return false;
                }
                *value = U64(field);
                field += 8;
            }
            break;
        }
        extra = data + length;
    }
    return true;
}

bool ZipCentralDirectory::LocateData(const ZipDirectoryEntry& entry, quint64& dataOffset, QByteArray& localExtra) const
{
    // Header and data must both end before the directory starts.
    const quint64 limit = FDirectoryOffset;
    QByteArray header;
    // The 30-byte fixed header must end before the directory before it is read.
    if (entry.localHeaderOffset > limit || limit - entry.localHeaderOffset < static_cast<quint64>(LocalHeaderSize) ||
        !ReadAt(FFd, FFileSize, entry.localHeaderOffset, LocalHeaderSize, header)) {
        return false;
    }
    const char* p = header.constData();
    const quint16 flags = U16(p + 6);
    const quint16 nameLength = U16(p + 26);
    const quint16 extraLength = U16(p + 28);
    const quint64 nameOffset = entry.localHeaderOffset + LocalHeaderSize;
    // The method at offset 8 and the name length at 26 must match the directory record, and name
    // plus extra field must still end before the directory.
    if (!HasSignature(p, LocalHeaderSignature) || U16(p + 8) != entry.method || nameLength != entry.name.size() ||
        static_cast<quint64>(nameLength) + extraLength > limit - nameOffset) {
        return false;
    }
    // Without a data descriptor the local header must tell the same story;
    // saturated sizes are in a ZIP64 field whose directory twin was read.
    if ((flags & FlagDataDescriptor) == 0) {
        const quint32 compressedSize = U32(p + 18);
        // The CRC is at offset 14 and the compressed size at 18; a saturated size is not compared,
        // since the real one was read from the directory's ZIP64 field.
        if (U32(p + 14) != entry.crc || (compressedSize != Mask32 && compressedSize != entry.compressedSize)) {
            return false;
        }
    }
    QByteArray nameAndExtra;
    // Both names have the same length, so startsWith means they are byte for byte equal.
    if (!ReadAt(FFd, FFileSize, nameOffset, nameLength + extraLength, nameAndExtra) ||
        !nameAndExtra.startsWith(entry.name)) {
        return false;
    }
    dataOffset = nameOffset + nameLength + extraLength;
    if (entry.compressedSize > limit - dataOffset) {
        return false;
    }
    localExtra = nameAndExtra.mid(nameLength);
    return true;
}
