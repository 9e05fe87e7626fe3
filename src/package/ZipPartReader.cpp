// The ZIP layout as far as reading one part needs it: end-of-directory record
// (ZIP64 included), central directory records with their ZIP64 sizes, local
// headers, stored and deflated data. Every length read from the file is
// checked against the file before it is used, and inflating stops as soon as
// the output passes the declared size.
#include "package/ZipPartReader.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr qint64 EndRecordSize = 22;
constexpr qint64 Zip64LocatorSize = 20;
constexpr qint64 Zip64EndRecordSize = 56;
constexpr qint64 DirectoryRecordSize = 46;
constexpr qint64 LocalHeaderSize = 30;
constexpr qint64 FirstTailSize = 1024;
constexpr qint64 LongestTailSize = EndRecordSize + 0xFFFF + Zip64LocatorSize;
// A deck's directory is a few kilobytes; 65,535 entries with long names fit.
constexpr quint64 MaxDirectorySize = 32 * 1024 * 1024;
constexpr qint64 ChunkSize = 64 * 1024;
constexpr quint32 Mask32 = 0xFFFFFFFFu;

quint16 U16(const char* p)
{
    return static_cast<quint16>(static_cast<quint8>(p[0]) | static_cast<quint8>(p[1]) << 8);
}
quint32 U32(const char* p)
{
    return U16(p) | static_cast<quint32>(U16(p + 2)) << 16;
}
quint64 U64(const char* p)
{
    return U32(p) | static_cast<quint64>(U32(p + 4)) << 32;
}

bool HasSignature(const char* p, char third, char fourth)
{
    return p[0] == 'P' && p[1] == 'K' && p[2] == third && p[3] == fourth;
}

// Position of the end-of-directory record inside `tail`, or -1. The record
// whose comment ends exactly at the end of the file wins; failing that, the
// last well-placed one.
qint64 FindEndRecord(const QByteArray& tail)
{
    qint64 fallback = -1;
    for (qint64 at = tail.size() - EndRecordSize; at >= 0; --at) {
        const char* p = tail.constData() + at;
        if (!HasSignature(p, 5, 6)) {
            continue;
        }
        const qint64 end = at + EndRecordSize + U16(p + 20);
        if (end == tail.size()) {
            return at;
        }
        if (end < tail.size() && fallback < 0) {
            fallback = at;
        }
    }
    return fallback;
}

struct InflateStream
{
    z_stream stream = {};
    bool ready = false;
    InflateStream() { ready = inflateInit2(&stream, -MAX_WBITS) == Z_OK; }
    ~InflateStream()
    {
        if (ready) {
            inflateEnd(&stream);
        }
    }
    InflateStream(const InflateStream&) = delete;
    InflateStream& operator=(const InflateStream&) = delete;
};

} // namespace

bool ZipPartReader::Open(const QString& fileName)
{
    Close();
    FFile.setFileName(fileName);
    if (!FFile.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        return false;
    }
    FFileSize = static_cast<quint64>(FFile.size());
    quint64 directorySize = 0;
    quint64 entryCount = 0;
    if (!FindEndOfDirectory(FDirectoryOffset, directorySize, entryCount) ||
        !ReadAt(FDirectoryOffset, static_cast<qint64>(directorySize), FDirectory)) {
        Close();
        return false;
    }
    // Every record is at least DirectoryRecordSize bytes, which bounds the
    // count whatever the end record claims.
    FEntryOffsets.reserve(static_cast<size_t>(std::min<quint64>(entryCount, directorySize / DirectoryRecordSize)));
    quint64 at = 0;
    for (quint64 entry = 0; entry < entryCount; ++entry) {
        if (at + DirectoryRecordSize > directorySize) {
            Close();
            return false;
        }
        const char* record = FDirectory.constData() + at;
        const quint64 length = DirectoryRecordSize + U16(record + 28) + U16(record + 30) + U16(record + 32);
        if (!HasSignature(record, 1, 2) || at + length > directorySize) {
            Close();
            return false;
        }
        FEntryOffsets.push_back(static_cast<quint32>(at));
        at += length;
    }
    return true;
}

void ZipPartReader::Close()
{
    FFile.close();
    FFileSize = 0;
    FDirectoryOffset = 0;
    FDirectory.clear();
    FEntryOffsets.clear();
}

bool ZipPartReader::ReadAt(quint64 offset, qint64 length, QByteArray& bytes)
{
    if (length < 0 || offset > FFileSize || static_cast<quint64>(length) > FFileSize - offset ||
        !FFile.seek(static_cast<qint64>(offset))) {
        return false;
    }
    bytes.resize(length);
    return FFile.read(bytes.data(), length) == length;
}

bool ZipPartReader::FindEndOfDirectory(quint64& directoryOffset, quint64& directorySize, quint64& entryCount)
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
        if (!ReadAt(tailStart, length, tail)) {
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
    entryCount = U16(end + 10);
    directorySize = U32(end + 12);
    directoryOffset = U32(end + 16);
    const bool zip64 = entryCount == 0xFFFF || directorySize == Mask32 || directoryOffset == Mask32;
    quint64 directoryEnd = tailStart + static_cast<quint64>(at);
    if (zip64) {
        QByteArray locator;
        if (directoryEnd < static_cast<quint64>(Zip64LocatorSize) ||
            !ReadAt(directoryEnd - Zip64LocatorSize, Zip64LocatorSize, locator) ||
            !HasSignature(locator.constData(), 6, 7)) {
            return false;
        }
        const quint64 recordOffset = U64(locator.constData() + 8);
        QByteArray record;
        if (!ReadAt(recordOffset, Zip64EndRecordSize, record) || !HasSignature(record.constData(), 6, 6) ||
            U32(record.constData() + 16) != 0 || U32(record.constData() + 20) != 0) {
            return false;
        }
        entryCount = U64(record.constData() + 32);
        directorySize = U64(record.constData() + 40);
        directoryOffset = U64(record.constData() + 48);
        directoryEnd = recordOffset;
    } else if ((disk != 0 && disk != 0xFFFF) || (directoryDisk != 0 && directoryDisk != 0xFFFF)) {
        return false; // spanned archives are not packages
    }
    return directorySize <= MaxDirectorySize && directoryOffset <= directoryEnd &&
           directorySize <= directoryEnd - directoryOffset;
}

QByteArray ZipPartReader::Path(qint64 index) const
{
    if (index < 0 || index >= Count()) {
        return {};
    }
    const char* record = FDirectory.constData() + FEntryOffsets[static_cast<size_t>(index)];
    return QByteArray(record + DirectoryRecordSize, U16(record + 28));
}

qint64 ZipPartReader::ZipPathIndexOf(const QByteArray& path) const
{
    for (size_t index = 0; index < FEntryOffsets.size(); ++index) {
        const char* record = FDirectory.constData() + FEntryOffsets[index];
        const quint16 nameLength = U16(record + 28);
        const char* name = record + DirectoryRecordSize;
        if (nameLength == path.size() && std::memcmp(name, path.constData(), nameLength) == 0 &&
            !(nameLength > 0 && name[nameLength - 1] == '/')) {
            return static_cast<qint64>(index);
        }
    }
    return -1;
}

bool ZipPartReader::LocateEntry(qint64 index, EntryLocation& location) const
{
    if (index < 0 || index >= Count()) {
        return false;
    }
    const char* record = FDirectory.constData() + FEntryOffsets[static_cast<size_t>(index)];
    location.flags = U16(record + 8);
    location.method = U16(record + 10);
    location.crc = U32(record + 16);
    location.compressedSize = U32(record + 20);
    location.size = U32(record + 24);
    location.localHeaderOffset = U32(record + 42);
    // ZIP64 extra field: only the fields saturated in the record, in this order.
    const char* extra = record + DirectoryRecordSize + U16(record + 28);
    const char* extraEnd = extra + U16(record + 30);
    while (extra + 4 <= extraEnd) {
        const quint16 id = U16(extra);
        const quint16 length = U16(extra + 2);
        const char* data = extra + 4;
        if (data + length > extraEnd) {
            break;
        }
        if (id == 0x0001) {
            const char* field = data;
            for (quint64* value : {&location.size, &location.compressedSize, &location.localHeaderOffset}) {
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

bool ZipPartReader::Extract(qint64 index, qint64 maxSize, QByteArray& bytes)
{
    bytes.clear();
    EntryLocation location;
    if (!LocateEntry(index, location)) {
        return false;
    }
    // Bit 0: encrypted; bit 6: strong encryption.
    if ((location.flags & 0x41) != 0 || location.size > static_cast<quint64>(maxSize)) {
        return false;
    }
    QByteArray header;
    if (!ReadAt(location.localHeaderOffset, LocalHeaderSize, header) || !HasSignature(header.constData(), 3, 4)) {
        return false;
    }
    const quint64 dataOffset =
        location.localHeaderOffset + LocalHeaderSize + U16(header.constData() + 26) + U16(header.constData() + 28);
    if (dataOffset > FFileSize || location.compressedSize > FFileSize - dataOffset) {
        return false;
    }
    QByteArray data;
    bool read = false;
    if (location.method == 0) {
        read = location.compressedSize == location.size && ReadStored(dataOffset, location, data);
    } else if (location.method == 8) {
        read = Inflate(dataOffset, location, data);
    }
    if (!read) {
        return false;
    }
    const uLong crc =
        crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(data.constData()), static_cast<uInt>(data.size()));
    if (crc != location.crc) {
        return false;
    }
    bytes = std::move(data);
    return true;
}

bool ZipPartReader::ReadStored(quint64 offset, const EntryLocation& location, QByteArray& bytes)
{
    return ReadAt(offset, static_cast<qint64>(location.size), bytes);
}

bool ZipPartReader::Inflate(quint64 offset, const EntryLocation& location, QByteArray& bytes)
{
    InflateStream inflater;
    if (!inflater.ready || !FFile.seek(static_cast<qint64>(offset))) {
        return false;
    }
    // One spare byte shows data that inflates to more than it declares.
    bytes.resize(static_cast<qsizetype>(location.size) + 1);
    z_stream& stream = inflater.stream;
    stream.next_out = reinterpret_cast<Bytef*>(bytes.data());
    stream.avail_out = static_cast<uInt>(bytes.size());
    QByteArray chunk(ChunkSize, Qt::Uninitialized);
    quint64 remaining = location.compressedSize;
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        if (stream.avail_in == 0) {
            if (remaining == 0) {
                return false; // the data ends before the stream does
            }
            const qint64 wanted = static_cast<qint64>(std::min<quint64>(remaining, ChunkSize));
            if (FFile.read(chunk.data(), wanted) != wanted) {
                return false;
            }
            remaining -= static_cast<quint64>(wanted);
            stream.next_in = reinterpret_cast<Bytef*>(chunk.data());
            stream.avail_in = static_cast<uInt>(wanted);
        }
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) {
            return false;
        }
        if (stream.avail_out == 0 && status != Z_STREAM_END) {
            return false; // more output than declared
        }
    }
    if (stream.total_out != location.size) {
        return false;
    }
    bytes.truncate(static_cast<qsizetype>(location.size));
    return true;
}
