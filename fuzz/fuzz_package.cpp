// Fuzz target: arbitrary bytes as a package file, through reading and a
// read-modify-write cycle. A write must either succeed (every entry in place,
// libzip's consistency check passed if the source passed it, and a package that
// read cleanly then reads back the written texts and the same thumbnail) or
// fail and leave the file byte-for-byte as it was.
#include "package/NV_FileInfo_PPTX.h"
#include "package/ZipPartReader.h"
#include "support/ZipReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <zip.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

const TFileInfoArray WrittenTexts = {QStringLiteral("ZT01-商务"), QStringLiteral("BJ1-蓝色;XJ-三级"),
                                     QStringLiteral("LB1-PPT主题模板"), QStringLiteral("a<b>&\"c\""), QString()};

QString WorkFile()
{
    // /dev/shm keeps the many small writes off the disk where it exists.
    static const std::unique_ptr<QTemporaryDir> dir = [] {
        const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        return std::make_unique<QTemporaryDir>(base + QStringLiteral("/fuzz_package-XXXXXX"));
    }();
    return dir->filePath(QStringLiteral("input.pptx"));
}

// The part reader and libzip must never disagree on what a part holds.
void CompareReaders(const QString& file)
{
    ZipPartReader parts;
    ZipReader archive;
    if (!parts.Open(file) || !archive.Open(file)) {
        return;
    }
    for (const char* path : {C_PPTX_CorePropertiesPath, C_PPTX_ThumbnailPath}) {
        QByteArray ours;
        QByteArray theirs;
        if (parts.Extract(parts.ZipPathIndexOf(path), C_PPTX_MaxCorePropertiesSize, ours) &&
            archive.Extract(archive.ZipPathIndexOf(path), C_PPTX_MaxCorePropertiesSize, theirs) && ours != theirs) {
            std::abort();
        }
    }
}

// What the rewrite must carry over of one source entry.
struct EntryRecord
{
    QByteArray name;
    ZipDirectoryEntry entry;
    bool extracted = false;
    QByteArray data;
};

constexpr qint64 ExtractLimit = 1 << 20;

// Every entry of the archive; `complete` is false when the directory does
// not open or one of its records is malformed.
std::vector<EntryRecord> Entries(const QString& file, bool& complete)
{
    std::vector<EntryRecord> entries;
    ZipPartReader parts;
    complete = parts.Open(file);
    for (qint64 index = 0; complete && index < parts.Count(); ++index) {
        EntryRecord record;
        record.name = parts.Path(index);
        if (!parts.Directory().Entry(index, record.entry)) {
            complete = false;
            break;
        }
        record.extracted = parts.Extract(index, ExtractLimit, record.data);
        entries.push_back(std::move(record));
    }
    return entries;
}

// libzip's consistency check: every local header agrees with its record.
bool LibzipAccepts(const QString& file, zip_int64_t& count)
{
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(file).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (archive == nullptr) {
        return false;
    }
    count = zip_get_num_entries(archive, 0);
    zip_discard(archive);
    return true;
}

// The rewritten archive: core part first, then every other entry in order
// with its method, CRC, sizes and (where it extracted before) content. What
// libzip found consistent before the rewrite it must find consistent after.
void CheckRewritten(const QString& file, const std::vector<EntryRecord>& before, bool libzipAcceptedSource)
{
    zip_int64_t count = 0;
    if (LibzipAccepts(file, count)) {
        if (count != static_cast<zip_int64_t>(before.size())) {
            std::abort(); // libzip sees another number of entries
        }
    } else if (libzipAcceptedSource) {
        std::abort(); // libzip refuses what we wrote
    }
    bool complete = false;
    const std::vector<EntryRecord> after = Entries(file, complete);
    if (!complete || after.size() != before.size() || after.empty() || after[0].name != C_PPTX_CorePropertiesPath) {
        std::abort(); // an entry was lost or added
    }
    size_t next = 1;
    for (const EntryRecord& old : before) {
        if (old.name == C_PPTX_CorePropertiesPath) {
            continue;
        }
        const EntryRecord& now = after[next++];
        if (now.name != old.name || now.entry.method != old.entry.method || now.entry.crc != old.entry.crc ||
            now.entry.size != old.entry.size || now.entry.compressedSize != old.entry.compressedSize ||
            (now.entry.flags & 0x0008) != 0 || now.extracted != old.extracted || now.data != old.data) {
            std::abort(); // an entry changed on the way
        }
    }
}

QByteArray ReadFile(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString file = WorkFile();
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(input) != input.size()) {
            return 0;
        }
    }
    CompareReaders(file);
    TNV_FileInfo_PPTX reader;
    if (!reader.Open(file)) {
        std::abort();
    }
    reader.SetFileName(file);
    const bool readable = reader.ReadFileInfo();

    bool complete = false;
    const std::vector<EntryRecord> before = Entries(file, complete);
    zip_int64_t sourceCount = 0;
    const bool libzipAcceptedSource = LibzipAccepts(file, sourceCount);
    TNV_FileInfo_PPTX writer;
    writer.Open(file);
    for (int index = 0; index < 5; ++index) {
        writer.SetFileInfoItems(index, WrittenTexts[static_cast<size_t>(index)]);
    }
    if (!writer.WriteFileInfo(false)) {
        if (ReadFile(file) != input) {
            std::abort(); // a refused write changed the package
        }
        return 0;
    }
    if (!complete) {
        std::abort(); // an archive with a malformed directory was rewritten
    }
    CheckRewritten(file, before, libzipAcceptedSource);
    // Entries other than the core part are copied as they are, damage
    // included, so only a package that read cleanly must read back cleanly.
    if (readable) {
        TNV_FileInfo_PPTX check;
        check.SetFileName(file);
        if (!check.ReadFileInfo() || check.FileInfo() != WrittenTexts || check.ThumbImage() != reader.ThumbImage()) {
            std::abort(); // the written texts or the thumbnail did not survive
        }
    }
    return 0;
}
