// Local headers carry the known CRC and sizes (no data descriptor), ZIP64
// fields only where a value does not fit in 32 bits, and no stale times: the
// extended-timestamp and NTFS-times fields of copied entries are dropped so
// that the one stamp of the write is the only time an entry carries.
#include "package/ZipRawWriter.h"

#include "package/ZipCentralDirectory.h"
#include "package/ZipFormat.h"
#include "platform/AtomicFileReplace.h"

#include <zlib.h>

#include <algorithm>
#include <vector>

using namespace ZipFormat;

namespace {

// Made by MS-DOS, version 2.0: the new part carries plain DOS attributes.
constexpr quint16 DosVersion20 = 20;
constexpr quint32 ArchiveAttribute = 0x20;
constexpr quint16 MaxField = 0xFFFF;

// Packs local time into DOS fields: time is hour<<11 | minute<<5 | seconds/2, so seconds have
// two-second resolution, and date is (year-1980)<<9 | month<<5 | day. For example, 14:30:17 gives
// 14*2048 + 30*32 + 8 = 29640.
void DosTime(std::time_t stamp, quint16& time, quint16& date)
{
    struct tm local = {};
    // tm_year counts from 1900, so anything before 1980 cannot be held in a DOS date, and neither
    // can a failed conversion; both get midnight of the earliest date.
    if (::localtime_r(&stamp, &local) == nullptr || local.tm_year < 80) {
        time = 0;
        date = (1 << 5) | 1; // 1980-01-01, the earliest a DOS date holds
        return;
    }
    // The year has seven bits; later years are clamped to 127 so they cannot spill into the month
    // bits.
    const int year = std::min(local.tm_year - 80, 127);
    time = static_cast<quint16>(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
    date = static_cast<quint16>(year << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
}

// The extra fields worth keeping; a malformed tail is dropped with the rest.
QByteArray KeptExtraFields(const QByteArray& extra)
{
    QByteArray kept;
    qsizetype at = 0;
    // Each record is a 16-bit id and a 16-bit length followed by that many bytes; a tail shorter
    // than the 4-byte head ends the walk.
    while (at + 4 <= extra.size()) {
        const quint16 id = U16(extra.constData() + at);
        const qsizetype length = U16(extra.constData() + at + 2);
        // A record that claims more bytes than remain makes the rest unreadable, so it and
        // everything after it are dropped.
        if (length > extra.size() - at - 4) {
            break;
        }
        // ZIP64 is dropped because AddEntry writes its own from the real sizes and offset, and the
        // time fields are dropped so the write's stamp stays the only time. For example, [id A,
        // length 4, 4 bytes][ZIP64, length 16, ...] keeps just the first 8 bytes.
        if (id != Zip64ExtraId && id != ExtendedTimestampExtraId && id != NtfsTimesExtraId) {
            kept.append(extra.constData() + at, 4 + length);
        }
        at += 4 + length;
    }
    return kept;
}

// A ZIP64 extra field holding `values` (empty: no field at all).
QByteArray Zip64Field(const std::vector<quint64>& values)
{
    QByteArray field;
    if (values.empty()) {
        return field;
    }
    Put16(field, Zip64ExtraId);
    // There are at most three values, so the length is at most 24.
    Put16(field, static_cast<quint16>(values.size() * 8));
    for (const quint64 value : values) {
        Put64(field, value);
    }
    return field;
}

// Values at or above Mask32 are written as Mask32, which tells a reader to take the real value
// from the ZIP64 field.
quint32 Saturated(quint64 value)
{
    return value >= Mask32 ? Mask32 : static_cast<quint32>(value);
}

// Picks the UTF-8 flag: only names with a byte of 0x80 or above get it.
bool IsAscii(const QByteArray& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Negative window bits give raw deflate with no zlib header or trailer, as ZIP's deflate method
// stores it. The output is sized by deflateBound, so one Z_FINISH call finishes the stream. The 1
// GiB limit keeps the sizes inside the uInt and uLong casts.
bool Deflate(const QByteArray& data, QByteArray& compressed)
{
    z_stream stream = {};
    if (data.size() > (1 << 30) ||
        deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        return false;
    }
    compressed.resize(static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(data.size()))));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(compressed.data());
    stream.avail_out = static_cast<uInt>(compressed.size());
    const int status = deflate(&stream, Z_FINISH);
    // The buffer was sized for the worst case; only total_out bytes are real output.
    compressed.truncate(static_cast<qsizetype>(stream.total_out));
    deflateEnd(&stream);
    return status == Z_STREAM_END;
}

} // namespace

ZipRawWriter::ZipRawWriter(AtomicFileReplace& output, std::time_t stamp) : FOutput(output)
{
    // Converted once, so every entry of this archive carries the same time and date.
    DosTime(stamp, FDosTime, FDosDate);
}

bool ZipRawWriter::AddDeflated(const QByteArray& name, const QByteArray& data)
{
    QByteArray compressed;
    if (!Deflate(data, compressed)) {
        return false;
    }
    ZipDirectoryEntry entry;
    entry.versionMadeBy = DosVersion20;
    entry.versionNeeded = DosVersion20;
    entry.flags = IsAscii(name) ? 0 : FlagUtf8;
    entry.method = MethodDeflated;
    // The CRC covers the uncompressed data, starting from zlib's initial value.
    entry.crc = static_cast<quint32>(
        crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(data.constData()), static_cast<uInt>(data.size())));
    entry.compressedSize = static_cast<quint64>(compressed.size());
    entry.size = static_cast<quint64>(data.size());
    entry.externalAttributes = ArchiveAttribute;
    entry.name = name;
    // The header must go out before the data: AddEntry takes the entry's offset from the current
    // position.
    return AddEntry(std::move(entry), {}) && FOutput.Write(compressed.constData(), compressed.size());
}

bool ZipRawWriter::AddCopy(const ZipDirectoryEntry& entry, const QByteArray& localExtra, int sourceFd,
                           quint64 dataOffset)
{
    // Both values are passed on as qint64, so larger ones would turn negative.
    if (entry.compressedSize > static_cast<quint64>(INT64_MAX) || dataOffset > static_cast<quint64>(INT64_MAX)) {
        return false;
    }
    ZipDirectoryEntry copy = entry;
    // The local header written here carries the CRC and sizes, so no data descriptor follows the
    // copied data.
    copy.flags = static_cast<quint16>(entry.flags & ~FlagDataDescriptor);
    copy.extra = KeptExtraFields(entry.extra);
    return AddEntry(std::move(copy), KeptExtraFields(localExtra)) &&
           FOutput.CopyFrom(sourceFd, static_cast<qint64>(dataOffset), static_cast<qint64>(entry.compressedSize));
}

bool ZipRawWriter::AddEntry(ZipDirectoryEntry entry, const QByteArray& localExtra)
{
    // The header is about to be written at the current position, so this is the offset the
    // directory record must point at.
    entry.localHeaderOffset = static_cast<quint64>(FOutput.Position());
    // The local header's ZIP64 field holds both sizes or is not there.
    const bool localZip64 = entry.size >= Mask32 || entry.compressedSize >= Mask32;
    const QByteArray headerExtra =
        (localZip64 ? Zip64Field({entry.size, entry.compressedSize}) : QByteArray()) + localExtra;
    // The directory's ZIP64 field holds just the saturated values, in order.
    std::vector<quint64> wide;
    // The order size, compressed size, offset is fixed. For example, a size of 5 GiB, a compressed
    // size of 3 GiB and an offset of 6 GiB give {size, offset}, while the compressed size stays in
    // its 32-bit field.
    for (const quint64 value : {entry.size, entry.compressedSize, entry.localHeaderOffset}) {
        if (value >= Mask32) {
            wide.push_back(value);
        }
    }
    const QByteArray directoryExtra = Zip64Field(wide) + entry.extra;
    // Lengths are 16-bit fields. The checks come before anything is appended or written, so a
    // refused entry leaves the directory and the output as they were.
    if (entry.name.size() > MaxField || headerExtra.size() > MaxField || directoryExtra.size() > MaxField ||
        entry.comment.size() > MaxField) {
        return false;
    }
    // Any ZIP64 field, in the local header or in the directory record, raises the version needed
    // to at least VersionZip64.
    const quint16 versionNeeded =
        localZip64 || !wide.empty() ? std::max(entry.versionNeeded, VersionZip64) : entry.versionNeeded;

    QByteArray header;
    header.reserve(LocalHeaderSize + entry.name.size() + headerExtra.size());
    Put32(header, LocalHeaderSignature);
    PutSharedFields(header, versionNeeded, entry, localZip64 ? Mask32 : static_cast<quint32>(entry.compressedSize),
                    localZip64 ? Mask32 : static_cast<quint32>(entry.size), headerExtra.size());
    header += entry.name;
    header += headerExtra;

    // Directory records are only gathered in memory here; Finish writes them after the last
    // entry's data.
    Put32(FDirectory, DirectoryRecordSignature);
    Put16(FDirectory, entry.versionMadeBy);
    PutSharedFields(FDirectory, versionNeeded, entry, Saturated(entry.compressedSize), Saturated(entry.size),
                    directoryExtra.size());
    Put16(FDirectory, static_cast<quint16>(entry.comment.size()));
    Put16(FDirectory, 0); // disk number
    Put16(FDirectory, entry.internalAttributes);
    Put32(FDirectory, entry.externalAttributes);
    Put32(FDirectory, Saturated(entry.localHeaderOffset));
    FDirectory += entry.name;
    FDirectory += directoryExtra;
    FDirectory += entry.comment;
    ++FCount;
    // Only the header is written here; the caller writes the entry's data right after it.
    return FOutput.Write(header.constData(), header.size());
}

// The field order matches the local header after its signature, and the directory record after its
// version-made-by field.
void ZipRawWriter::PutSharedFields(QByteArray& record, quint16 versionNeeded, const ZipDirectoryEntry& entry,
                                   quint32 compressedSize, quint32 size, qsizetype extraSize) const
{
    Put16(record, versionNeeded);
    Put16(record, entry.flags);
    Put16(record, entry.method);
    Put16(record, FDosTime);
    Put16(record, FDosDate);
    Put32(record, entry.crc);
    Put32(record, compressedSize);
    Put32(record, size);
    Put16(record, static_cast<quint16>(entry.name.size()));
    Put16(record, static_cast<quint16>(extraSize));
}

bool ZipRawWriter::Finish(const QByteArray& comment)
{
    if (comment.size() > MaxField) {
        return false;
    }
    // The directory starts where the last entry's data ended.
    const auto directoryOffset = static_cast<quint64>(FOutput.Position());
    const auto directorySize = static_cast<quint64>(FDirectory.size());
    if (!FOutput.Write(FDirectory.constData(), FDirectory.size())) {
        return false;
    }
    QByteArray end;
    // The classic end record has 16-bit counts and 32-bit sizes; when any of them overflows, a
    // ZIP64 end record and its locator come first.
    if (FCount >= Mask16 || directoryOffset >= Mask32 || directorySize >= Mask32) {
        // The ZIP64 end record follows the directory directly, and the locator gives its offset.
        const quint64 recordOffset = directoryOffset + directorySize;
        Put32(end, Zip64EndRecordSignature);
        // The 12 bytes left out are the signature and this size field itself.
        Put64(end, Zip64EndRecordSize - 12); // the record's size after this field
        Put16(end, VersionZip64);
        Put16(end, VersionZip64);
        Put32(end, 0); // this disk
        Put32(end, 0); // the directory's disk
        Put64(end, FCount);
        Put64(end, FCount);
        Put64(end, directorySize);
        Put64(end, directoryOffset);
        Put32(end, Zip64LocatorSignature);
        Put32(end, 0);
        Put64(end, recordOffset);
        Put32(end, 1); // disks in all
    }
    // The classic record shows Mask16 when the count does not fit; the real count is in the ZIP64
    // record.
    const quint16 count = FCount >= Mask16 ? Mask16 : static_cast<quint16>(FCount);
    Put32(end, EndRecordSignature);
    Put16(end, 0);
    Put16(end, 0);
    Put16(end, count);
    Put16(end, count);
    Put32(end, Saturated(directorySize));
    Put32(end, Saturated(directoryOffset));
    Put16(end, static_cast<quint16>(comment.size()));
    end += comment;
    return FOutput.Write(end.constData(), end.size());
}
