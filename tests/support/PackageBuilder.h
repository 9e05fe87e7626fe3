// Test packages made in code: a small builder over libzip (entries stored or
// deflated, core properties from the five texts, a JPEG thumbnail, extra
// media) and a reader that lists what an archive holds, raw bytes included.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>

#include <array>
#include <ctime>
#include <vector>

class PackageBuilder
{
public:
    enum class Compression { Stored, Deflate };

    // With the content types, the package relationships and a presentation
    // part, the smallest archive a presentation program would still open.
    static PackageBuilder Minimal();

    PackageBuilder& AddEntry(const QString& name, const QByteArray& data,
                             Compression compression = Compression::Deflate);
    PackageBuilder& AddFolder(const QString& name);
    // Replaces the data of the entry of that name, or adds it.
    PackageBuilder& SetEntry(const QString& name, const QByteArray& data);
    // An entry encrypted with AES-256 (password "secret").
    PackageBuilder& AddEncryptedEntry(const QString& name, const QByteArray& data);
    // docProps/core.xml holding the five texts in the usual elements.
    PackageBuilder& AddCoreProperties(const std::array<QString, 5>& texts);
    // docProps/thumbnail.jpeg: a JPEG of the given size and colour.
    PackageBuilder& AddThumbnail(int width = 32, int height = 24, const QColor& colour = Qt::red);

    // Writes the archive; false when libzip fails.
    bool Save(const QString& fileName) const;
    QByteArray Bytes() const;

    // Shapes of an archive that libzip does not write, laid out by hand
    // around the entries' compressed bytes as libzip made them.
    struct RawLayout
    {
        bool dataDescriptors = false; // bit 3 set, zero CRC and sizes in the local headers
        bool zip64 = false;           // ZIP64 sizes and offsets everywhere, ZIP64 end records
        QByteArray extraField;        // one more extra field in every local header and record
        QByteArray entryComment;
        QByteArray archiveComment;
    };
    // Empty when libzip fails.
    QByteArray RawBytes(const RawLayout& layout) const;

    // A core-properties document as PowerPoint writes it, with the five texts
    // (markup characters escaped) and created/modified dates.
    static QByteArray CoreXml(const std::array<QString, 5>& texts);
    static QByteArray Jpeg(int width, int height, const QColor& colour);

private:
    struct Entry
    {
        QString name;
        QByteArray data;
        Compression compression = Compression::Deflate;
        bool encrypted = false;
    };
    std::vector<Entry> FEntries;
};

// One entry of an archive as stored.
struct ZipEntryInfo
{
    QByteArray name;
    QByteArray data;    // uncompressed
    QByteArray rawData; // as stored in the archive
    quint16 method = 0; // ZIP_CM_STORE 0, ZIP_CM_DEFLATE 8
    quint32 crc = 0;
    std::time_t mtime = 0;
    bool ok = false; // data read and checked
};

// Every entry in archive order; empty when the file is not a readable archive.
std::vector<ZipEntryInfo> ListZipEntries(const QString& fileName);
