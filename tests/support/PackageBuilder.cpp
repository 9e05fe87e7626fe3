// PackageBuilder and ListZipEntries over libzip, for tests only.
#include "support/PackageBuilder.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <zip.h>

namespace {

// Escapes &, <, > and the double quote so any text stays inside its element, then encodes the
// result as UTF-8, as the XML declaration states.
QByteArray Escape(const QString& text)
{
    return text.toHtmlEscaped().toUtf8();
}

// Flags 0 yield the decompressed bytes and ZIP_FL_COMPRESSED the stored bytes. ok is true only
// when reading ends at 0, end of data, rather than -1; an entry that won't open gives empty bytes.
QByteArray ReadEntry(zip_t* archive, zip_uint64_t index, zip_flags_t flags, bool& ok)
{
    ok = false;
    zip_file_t* file = zip_fopen_index(archive, index, flags);
    if (file == nullptr) {
        return {};
    }
    QByteArray bytes;
    char chunk[65536];
    zip_int64_t got = 0;
    while ((got = zip_fread(file, chunk, sizeof chunk)) > 0) {
        bytes.append(chunk, static_cast<qsizetype>(got));
    }
    ok = got == 0;
    zip_fclose(file);
    return bytes;
}

} // namespace

// Holds the content-types part, an empty relationships part and an empty presentation root; the
// builders that add docProps parts start from here.
PackageBuilder PackageBuilder::Minimal()
{
    PackageBuilder builder;
    builder.AddEntry(QStringLiteral("[Content_Types].xml"),
                     "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                     "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                     "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>");
    builder.AddEntry(QStringLiteral("_rels/.rels"),
                     "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                     "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"/>");
    builder.AddEntry(QStringLiteral("ppt/presentation.xml"),
                     "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                     "<p:presentation xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"/>");
    return builder;
}

// Never replaces an entry: a second entry of the same name makes zip_file_add fail in Save, so
// SetEntry is the way to change one.
PackageBuilder& PackageBuilder::AddEntry(const QString& name, const QByteArray& data, Compression compression)
{
    FEntries.push_back({name, data, compression, false});
    return *this;
}

// Replaces the data of the first entry with this name, keeping its compression, encryption and
// place; otherwise adds a new entry with AddEntry's default compression.
PackageBuilder& PackageBuilder::SetEntry(const QString& name, const QByteArray& data)
{
    for (Entry& entry : FEntries) {
        if (entry.name == name) {
            entry.data = data;
            return *this;
        }
    }
    return AddEntry(name, data);
}

// The trailing slash is how Save tells a folder from a file, so it is added when missing.
PackageBuilder& PackageBuilder::AddFolder(const QString& name)
{
    FEntries.push_back(
        {name.endsWith(QLatin1Char('/')) ? name : name + QLatin1Char('/'), {}, Compression::Stored, false});
    return *this;
}

PackageBuilder& PackageBuilder::AddEncryptedEntry(const QString& name, const QByteArray& data)
{
    FEntries.push_back({name, data, Compression::Deflate, true});
    return *this;
}

PackageBuilder& PackageBuilder::AddCoreProperties(const std::array<QString, 5>& texts)
{
    return AddEntry(QStringLiteral("docProps/core.xml"), CoreXml(texts));
}

PackageBuilder& PackageBuilder::AddThumbnail(int width, int height, const QColor& colour)
{
    return AddEntry(QStringLiteral("docProps/thumbnail.jpeg"), Jpeg(width, height, colour), Compression::Stored);
}

// The element order differs from the array order, with creator before keywords and category last,
// so a reader that goes by position fails. The title, revision and timestamps are fixed, so equal
// texts give equal bytes.
QByteArray PackageBuilder::CoreXml(const std::array<QString, 5>& texts)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                     "<cp:coreProperties "
                     "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
                     "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
                     "xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" "
                     "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">";
    xml += "<dc:title>Deck</dc:title>";
    xml += "<dc:subject>" + Escape(texts[0]) + "</dc:subject>";
    xml += "<dc:creator>" + Escape(texts[4]) + "</dc:creator>";
    xml += "<cp:keywords>" + Escape(texts[1]) + "</cp:keywords>";
    xml += "<dc:description>" + Escape(texts[3]) + "</dc:description>";
    xml += "<cp:lastModifiedBy>Tester</cp:lastModifiedBy><cp:revision>3</cp:revision>";
    xml += "<dcterms:created xsi:type=\"dcterms:W3CDTF\">2024-01-02T03:04:05Z</dcterms:created>";
    xml += "<dcterms:modified xsi:type=\"dcterms:W3CDTF\">2024-01-02T03:04:06Z</dcterms:modified>";
    xml += "<cp:category>" + Escape(texts[2]) + "</cp:category>";
    xml += "</cp:coreProperties>";
    return xml;
}

QByteArray PackageBuilder::Jpeg(int width, int height, const QColor& colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

bool PackageBuilder::Save(const QString& fileName) const
{
    int error = 0;
    // ZIP_TRUNCATE replaces an existing file instead of adding to it.
    zip_t* archive = zip_open(QFile::encodeName(fileName).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        return false;
    }
    bool ok = true;
    for (const Entry& entry : FEntries) {
        const QByteArray name = entry.name.toUtf8();
        zip_int64_t index = -1;
        if (name.endsWith('/')) {
            index = zip_dir_add(archive, name.chopped(1).constData(), ZIP_FL_ENC_UTF_8);
        } else {
            // The buffer is not copied; libzip reads it when zip_close writes the archive, which
            // happens before Save returns and while FEntries is unchanged.
            zip_source_t* source =
                zip_source_buffer(archive, entry.data.constData(), static_cast<zip_uint64_t>(entry.data.size()), 0);
            index = source == nullptr ? -1 : zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8);
            // A source that zip_file_add refused still belongs to the caller and is freed here; an
            // accepted one belongs to the archive.
            if (index < 0 && source != nullptr) {
                zip_source_free(source);
            }
        }
        if (index < 0) {
            ok = false;
            break;
        }
        const auto at = static_cast<zip_uint64_t>(index);
        const zip_int32_t method = entry.compression == Compression::Stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
        ok = zip_set_file_compression(archive, at, method, 0) == 0 &&
             zip_file_set_mtime(archive, at, 1700000000, 0) == 0;
        if (ok && entry.encrypted) {
            ok = zip_file_set_encryption(archive, at, ZIP_EM_AES_256, "secret") == 0;
        }
        if (!ok) {
            break;
        }
    }
    if (!ok) {
        zip_discard(archive);
        return false;
    }
    // The archive is actually written here, and its result decides success.
    return zip_close(archive) == 0;
}

// Saves to a temporary folder and reads the file back; the folder is removed on return, and a
// failed save or read gives empty bytes.
QByteArray PackageBuilder::Bytes() const
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("package.pptx"));
    if (!Save(file)) {
        return {};
    }
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

namespace {

// Little-endian, the byte order of every ZIP field: Put16(0x0314) appends 0x14 and then 0x03.
void Put16(QByteArray& bytes, quint16 value)
{
    bytes.append(static_cast<char>(value & 0xFF)).append(static_cast<char>(value >> 8));
}
void Put32(QByteArray& bytes, quint32 value)
{
    Put16(bytes, static_cast<quint16>(value & 0xFFFF));
    Put16(bytes, static_cast<quint16>(value >> 16));
}
void Put64(QByteArray& bytes, quint64 value)
{
    Put32(bytes, static_cast<quint32>(value & 0xFFFFFFFFu));
    Put32(bytes, static_cast<quint32>(value >> 32));
}

} // namespace

// Writes the archive by hand from the entries libzip produced, reusing each entry's method, CRC
// and stored bytes, so the same contents can be framed with zip64 records, data descriptors, extra
// fields and comments as layout asks. Local headers go into zip as they are made; central headers
// go into directory, which is appended after them.
QByteArray PackageBuilder::RawBytes(const RawLayout& layout) const
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("package.pptx"));
    if (!Save(file)) {
        return {};
    }
    const std::vector<ZipEntryInfo> entries = ListZipEntries(file);
    // A count that differs from FEntries, including the empty list of an unreadable file, gives
    // empty bytes.
    if (entries.size() != FEntries.size()) {
        return {};
    }
    constexpr quint16 DosTime = 0x6000;                   // 12:00
    constexpr quint16 DosDate = (44 << 9) | (1 << 5) | 2; // 2024-01-02
    // The version needed to extract is 45 when zip64 fields are written and 20 otherwise.
    const quint16 version = layout.zip64 ? 45 : 20;
    // Bit 0x0008 is set exactly when data descriptors follow the data.
    const quint16 flags = 0x0800 | (layout.dataDescriptors ? 0x0008 : 0);
    // Written in a 32-bit size or offset field to say that the real value is in the zip64 extra
    // field.
    const quint32 wide = 0xFFFFFFFFu;
    QByteArray zip;
    QByteArray directory;
    for (const ZipEntryInfo& entry : entries) {
        const auto offset = static_cast<quint64>(zip.size());
        const auto size = static_cast<quint64>(entry.data.size());
        const auto compressedSize = static_cast<quint64>(entry.rawData.size());
        QByteArray localExtra;
        QByteArray directoryExtra;
        // A zip64 extra field has id 1. The local field holds both sizes in 16 bytes, zero when
        // data descriptors carry them; the directory field adds the offset, for 24 bytes.
        if (layout.zip64) {
            Put16(localExtra, 1);
            Put16(localExtra, 16);
            Put64(localExtra, layout.dataDescriptors ? 0 : size);
            Put64(localExtra, layout.dataDescriptors ? 0 : compressedSize);
            Put16(directoryExtra, 1);
            Put16(directoryExtra, 24);
            Put64(directoryExtra, size);
            Put64(directoryExtra, compressedSize);
            Put64(directoryExtra, offset);
        }
        localExtra += layout.extraField;
        directoryExtra += layout.extraField;

        zip += "PK\x03\x04";
        Put16(zip, version);
        Put16(zip, flags);
        Put16(zip, entry.method);
        Put16(zip, DosTime);
        Put16(zip, DosDate);
        // With data descriptors, the local CRC and sizes are zero and the real values follow the
        // data.
        const bool hidden = layout.dataDescriptors;
        Put32(zip, hidden ? 0 : entry.crc);
        Put32(zip, layout.zip64 ? wide : hidden ? 0 : static_cast<quint32>(compressedSize));
        Put32(zip, layout.zip64 ? wide : hidden ? 0 : static_cast<quint32>(size));
        Put16(zip, static_cast<quint16>(entry.name.size()));
        Put16(zip, static_cast<quint16>(localExtra.size()));
        // entry.name is the raw byte name ListZipEntries read, so it matches libzip's bytes;
        // rawData is written as stored.
        zip += entry.name + localExtra + entry.rawData;
        if (layout.dataDescriptors) {
            zip += "PK\x07\x08";
            Put32(zip, entry.crc);
            if (layout.zip64) {
                Put64(zip, compressedSize);
                Put64(zip, size);
            } else {
                Put32(zip, static_cast<quint32>(compressedSize));
                Put32(zip, static_cast<quint32>(size));
            }
        }

        directory += "PK\x01\x02";
        Put16(directory, 0x0314); // Unix, 2.0
        Put16(directory, version);
        Put16(directory, flags);
        Put16(directory, entry.method);
        Put16(directory, DosTime);
        Put16(directory, DosDate);
        Put32(directory, entry.crc);
        Put32(directory, layout.zip64 ? wide : static_cast<quint32>(compressedSize));
        Put32(directory, layout.zip64 ? wide : static_cast<quint32>(size));
        Put16(directory, static_cast<quint16>(entry.name.size()));
        Put16(directory, static_cast<quint16>(directoryExtra.size()));
        Put16(directory, static_cast<quint16>(layout.entryComment.size()));
        Put16(directory, 0);
        Put16(directory, 0);
        Put32(directory, entry.name.endsWith('/') ? 0x41ED0010u : 0x81A40000u);
        // The offset taken at this entry's start is the position of its local header.
        Put32(directory, layout.zip64 ? wide : static_cast<quint32>(offset));
        directory += entry.name + directoryExtra + layout.entryComment;
    }
    // The directory starts right after the last local entry's data or descriptor.
    const auto directoryOffset = static_cast<quint64>(zip.size());
    zip += directory;
    const auto count = static_cast<quint64>(entries.size());
    // Writes the zip64 end record, then its locator, then the classic end record, whose counts,
    // size and offset read 0xFFFF and 0xFFFFFFFF and so point to them.
    if (layout.zip64) {
        const auto recordOffset = static_cast<quint64>(zip.size());
        zip += "PK\x06\x06";
        // 44 is the record's length after this field: 2 + 2 + 4 + 4 + 8 + 8 + 8 + 8.
        Put64(zip, 44);
        Put16(zip, 45);
        Put16(zip, 45);
        Put32(zip, 0);
        Put32(zip, 0);
        Put64(zip, count);
        Put64(zip, count);
        Put64(zip, static_cast<quint64>(directory.size()));
        Put64(zip, directoryOffset);
        zip += "PK\x06\x07";
        Put32(zip, 0);
        Put64(zip, recordOffset);
        Put32(zip, 1);
    }
    zip += "PK\x05\x06";
    Put16(zip, 0);
    Put16(zip, 0);
    Put16(zip, layout.zip64 ? 0xFFFF : static_cast<quint16>(count));
    Put16(zip, layout.zip64 ? 0xFFFF : static_cast<quint16>(count));
    Put32(zip, layout.zip64 ? wide : static_cast<quint32>(directory.size()));
    Put32(zip, layout.zip64 ? wide : static_cast<quint32>(directoryOffset));
    Put16(zip, static_cast<quint16>(layout.archiveComment.size()));
    zip += layout.archiveComment;
    return zip;
}

// Opens read-only with ZIP_CHECKCONS consistency checks, so an archive libzip finds inconsistent
// gives an empty list. Each entry then carries its name, method, CRC, time, and both its
// decompressed and stored bytes.
std::vector<ZipEntryInfo> ListZipEntries(const QString& fileName)
{
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(fileName).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (archive == nullptr) {
        return {};
    }
    std::vector<ZipEntryInfo> entries;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t st;
        zip_stat_init(&st);
        zip_stat_index(archive, index, 0, &st);
        ZipEntryInfo info;
        // ZIP_FL_ENC_RAW keeps the name's bytes as stored, without conversion, and RawBytes writes
        // them back.
        info.name = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
        info.method = static_cast<quint16>(st.comp_method);
        info.crc = st.crc;
        info.mtime = st.mtime;
        bool dataOk = false;
        bool rawOk = false;
        info.data = ReadEntry(archive, index, 0, dataOk);
        info.rawData = ReadEntry(archive, index, ZIP_FL_COMPRESSED, rawOk);
        // ok is false when either read failed, so a caller can tell a truncated entry from an
        // empty one.
        info.ok = dataOk && rawOk;
        entries.push_back(std::move(info));
    }
    zip_discard(archive);
    return entries;
}
