// libzip behind ZipReader, with libzip's own file access, so that nothing of
// the product's ZIP code takes part in the check. Extraction reads at most the
// allowed size plus one byte, so neither a lying header nor a compression bomb
// can make it allocate without bound.
#include "support/ZipReader.h"

#include <QFile>

#include <zip.h>

#include <memory>
#include <utility>

namespace {

struct ZipFileCloser
{
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

} // namespace

ZipReader::~ZipReader()
{
    Close();
}

bool ZipReader::Open(const QString& fileName)
{
    Close();
    int error = 0;
    FArchive = zip_open(QFile::encodeName(fileName).constData(), ZIP_RDONLY, &error);
    return FArchive != nullptr;
}

void ZipReader::Close()
{
    if (FArchive != nullptr) {
        zip_discard(FArchive);
        FArchive = nullptr;
    }
}

qint64 ZipReader::Count() const
{
    if (FArchive == nullptr) {
        return 0;
    }
    const zip_int64_t count = zip_get_num_entries(FArchive, 0);
    return count < 0 ? 0 : count;
}

QByteArray ZipReader::Path(qint64 index) const
{
    if (FArchive == nullptr) {
        return {};
    }
    const char* name = zip_get_name(FArchive, static_cast<zip_uint64_t>(index), ZIP_FL_ENC_RAW);
    return name == nullptr ? QByteArray() : QByteArray(name);
}

bool ZipReader::IsFolder(qint64 index) const
{
    return Path(index).endsWith('/');
}

bool ZipReader::IsEncrypted(qint64 index) const
{
    zip_stat_t st;
    zip_stat_init(&st);
    if (FArchive == nullptr || zip_stat_index(FArchive, static_cast<zip_uint64_t>(index), 0, &st) != 0) {
        return true;
    }
    return (st.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && st.encryption_method != ZIP_EM_NONE;
}

qint64 ZipReader::ZipPathIndexOf(const QByteArray& path) const
{
    const qint64 count = Count();
    for (qint64 index = 0; index < count; ++index) {
        const QByteArray entry = Path(index);
        if (!entry.endsWith('/') && entry == path) {
            return index;
        }
    }
    return -1;
}

bool ZipReader::Extract(qint64 index, qint64 maxSize, QByteArray& bytes) const
{
    bytes.clear();
    if (FArchive == nullptr || index < 0 || IsEncrypted(index)) {
        return false;
    }
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(FArchive, static_cast<zip_uint64_t>(index), 0, &st) != 0 || (st.valid & ZIP_STAT_SIZE) == 0 ||
        st.size > static_cast<zip_uint64_t>(maxSize)) {
        return false;
    }
    if ((st.valid & ZIP_STAT_COMP_METHOD) != 0 && !zip_compression_method_supported(st.comp_method, 0)) {
        return false;
    }
    const std::unique_ptr<zip_file_t, ZipFileCloser> file(
        zip_fopen_index(FArchive, static_cast<zip_uint64_t>(index), 0));
    if (!file) {
        return false;
    }
    // Sized from the declared length, which is already known to be in bounds;
    // one spare byte shows an entry that holds more than it declares.
    QByteArray data(static_cast<qsizetype>(st.size) + 1, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const zip_int64_t got =
            zip_fread(file.get(), data.data() + total, static_cast<zip_uint64_t>(data.size() - total));
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            break;
        }
        total += got;
        if (total >= data.size()) {
            return false;
        }
    }
    if (total != static_cast<qint64>(st.size)) {
        return false;
    }
    data.truncate(total);
    bytes = std::move(data);
    return true;
}
