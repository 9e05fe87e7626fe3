// Extracting one part: stored and deflated data, checked against the declared
// size and CRC. Inflating stops as soon as the output passes the declared size.
#include "package/ZipPartReader.h"

#include "package/ZipFormat.h"

#include <zlib.h>

#include <algorithm>

using namespace ZipFormat;

namespace {

constexpr qint64 ChunkSize = 64 * 1024;

// Inflates one entry's data, read from the file in chunks and never past the
// entry's compressed size.
struct InflateStream
{
    z_stream stream = {};
    // Set only when inflateInit2 succeeded; the destructor ends only an initialised stream.
    bool ready = false;
    explicit InflateStream(quint64 compressedSize) : remaining(compressedSize)
    {
        // Negative window bits select raw deflate data without a zlib header, the form in which
        // ZIP stores it.
        ready = inflateInit2(&stream, -MAX_WBITS) == Z_OK;
    }
    ~InflateStream()
    {
        if (ready) {
            inflateEnd(&stream);
        }
    }
    // A copy would share zlib's internal state and end it twice.
    InflateStream(const InflateStream&) = delete;
    InflateStream& operator=(const InflateStream&) = delete;

    // Gives the inflater the next chunk once it has used the last; false when
    // the entry's data has ended or cannot be read.
    bool Feed(QFile& file)
    {
        // Unused input is kept, so the file is read only after the inflater has consumed the
        // previous chunk.
        if (stream.avail_in != 0) {
            return true;
        }
        if (remaining == 0) {
            return false;
        }
        // Never more than the entry's remaining compressed bytes, so reading stops at the end of
        // the entry; a short read fails.
        const qint64 wanted = static_cast<qint64>(std::min<quint64>(remaining, ChunkSize));
        if (file.read(chunk.data(), wanted) != wanted) {
            return false;
        }
        remaining -= static_cast<quint64>(wanted);
        stream.next_in = reinterpret_cast<Bytef*>(chunk.data());
        stream.avail_in = static_cast<uInt>(wanted);
        return true;
    }

private:
    QByteArray chunk{ChunkSize, Qt::Uninitialized};
    // Compressed bytes of the entry not yet read from the file.
    quint64 remaining;
};

} // namespace

bool ZipPartReader::Open(const QString& fileName)
{
    // Closing first lets a reader be reopened on another file.
    Close();
    FFile.setFileName(fileName);
    if (!FFile.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        Close();
        return false;
    }
    // The identity is taken from the open handle rather than the file name, before the directory
    // is read.
    FIdentity = FileIdentity::OfDescriptor(FFile.handle());
    if (!FIdentity.IsValid() || !FDirectory.Read(FFile.handle())) {
        Close();
        return false;
    }
    return true;
}

void ZipPartReader::Close()
{
    FIdentity = {};
    FDirectory.Clear();
    FFile.close();
}

bool ZipPartReader::ReadAt(quint64 offset, qint64 length, QByteArray& bytes)
{
    // Bounded by the size recorded when the directory was read; pread leaves the QFile position
    // alone.
    return ZipCentralDirectory::ReadAt(FFile.handle(), FDirectory.FileSize(), offset, length, bytes);
}

bool ZipPartReader::Extract(qint64 index, qint64 maxSize, QByteArray& bytes)
{
    bytes.clear();
    ZipDirectoryEntry entry;
    if (!FDirectory.Entry(index, entry)) {
        return false;
    }
    // The declared size is checked before anything is allocated; Inflate separately catches data
    // that inflates to more than declared.
    if ((entry.flags & (FlagEncrypted | FlagStrongEncryption)) != 0 || entry.size > static_cast<quint64>(maxSize)) {
        return false;
    }
    quint64 dataOffset = 0;
    if (!DataOffset(entry, dataOffset)) {
        return false;
    }
    QByteArray data;
    bool read = false;
    // Stored data must have equal sizes; any other method leaves `read` false.
    if (entry.method == MethodStored) {
        read = entry.compressedSize == entry.size && ReadAt(dataOffset, static_cast<qint64>(entry.size), data);
    } else if (entry.method == MethodDeflated) {
        read = Inflate(dataOffset, entry, data);
    }
    if (!read) {
        return false;
    }
    // crc32(0, Z_NULL, 0) gives zlib's initial CRC value, and the CRC covers the whole output.
    const uLong crc =
        crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(data.constData()), static_cast<uInt>(data.size()));
    if (crc != entry.crc) {
        return false;
    }
    bytes = std::move(data);
    return true;
}

bool ZipPartReader::DataOffset(const ZipDirectoryEntry& entry, quint64& offset)
{
    QByteArray header;
    if (!ReadAt(entry.localHeaderOffset, LocalHeaderSize, header) || U32(header.constData()) != LocalHeaderSignature) {
        return false;
    }
    const quint64 fileSize = FDirectory.FileSize();
    // The data follows the 30-byte header, the name (length at 26) and the extra field (length at
    // 28): a header at 100 with an 11-byte name and no extra field gives 141. The check below uses
    // subtraction so it cannot overflow.
    offset = entry.localHeaderOffset + LocalHeaderSize + U16(header.constData() + 26) + U16(header.constData() + 28);
    return offset <= fileSize && entry.compressedSize <= fileSize - offset;
}

bool ZipPartReader::ExtractHead(qint64 index, qint64 maxSize, QByteArray& bytes, bool& cut)
{
    bytes.clear();
    cut = false;
    ZipDirectoryEntry entry;
    if (maxSize < 0 || !FDirectory.Entry(index, entry)) {
        return false;
    }
    // An entry that fits is extracted whole, with its CRC checked.
    if (entry.size <= static_cast<quint64>(maxSize)) {
        return Extract(index, maxSize, bytes);
    }
    quint64 dataOffset = 0;
    if ((entry.flags & (FlagEncrypted | FlagStrongEncryption)) != 0 || !DataOffset(entry, dataOffset)) {
        return false;
    }
    QByteArray data;
    bool read = false;
    if (entry.method == MethodStored) {
        // Since size equals compressedSize and exceeds maxSize, the first maxSize bytes lie inside
        // the entry's data.
        read = entry.compressedSize == entry.size && ReadAt(dataOffset, maxSize, data);
    } else if (entry.method == MethodDeflated) {
        read = InflateHead(dataOffset, entry, maxSize, data);
    }
    if (!read) {
        return false;
    }
    bytes = std::move(data);
    cut = true;
    return true;
}

bool ZipPartReader::InflateHead(quint64 offset, const ZipDirectoryEntry& entry, qint64 length, QByteArray& bytes)
{
    InflateStream inflater(entry.compressedSize);
    if (!inflater.ready || !FFile.seek(static_cast<qint64>(offset))) {
        return false;
    }
    // The output buffer is exactly the head; with length 0 the loop never runs and an empty head
    // is returned.
    bytes.resize(static_cast<qsizetype>(length));
    z_stream& stream = inflater.stream;
    stream.next_out = reinterpret_cast<Bytef*>(bytes.data());
    stream.avail_out = static_cast<uInt>(bytes.size());
    // Stops once the head is full: the rest of the entry is never inflated.
    while (stream.avail_out > 0) {
        if (!inflater.Feed(FFile)) {
            return false;
        }
        const int status = inflate(&stream, Z_NO_FLUSH);
        // The entry declares more than `length` bytes, so the stream ending before the buffer is
        // full means it is shorter than declared.
        if (status == Z_STREAM_END) {
            return false; // shorter than its declared size
        }
        if (status != Z_OK) {
            return false;
        }
    }
    return true;
}

bool ZipPartReader::Inflate(quint64 offset, const ZipDirectoryEntry& entry, QByteArray& bytes)
{
    InflateStream inflater(entry.compressedSize);
    if (!inflater.ready || !FFile.seek(static_cast<qint64>(offset))) {
        return false;
    }
    // One spare byte shows data that inflates to more than it declares.
    bytes.resize(static_cast<qsizetype>(entry.size) + 1);
    z_stream& stream = inflater.stream;
    stream.next_out = reinterpret_cast<Bytef*>(bytes.data());
    // A declared size of 100 gives a 101-byte buffer, and output that reaches 101 bytes fails
    // either here or at the total_out check.
    stream.avail_out = static_cast<uInt>(bytes.size());
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        if (!inflater.Feed(FFile)) {
            return false; // the data ends before the stream does, or cannot be read
        }
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) {
            return false;
        }
        if (stream.avail_out == 0 && status != Z_STREAM_END) {
            return false; // more output than declared
        }
    }
    // Catches output shorter than declared, and a stream that ends exactly on the spare byte.
    if (stream.total_out != entry.size) {
        return false;
    }
    bytes.truncate(static_cast<qsizetype>(entry.size));
    return true;
}
