// libzip writes the new archive into an in-memory buffer (raw copies of the
// old entries, so nothing is inflated or deflated again); the buffer then
// streams into the durable replacement of the package file.
#include "package/PackageRewriter.h"

#include "package/ZipReader.h"
#include "platform/AtomicFileReplace.h"

#include <zip.h>

namespace {

// The output archive and its backing buffer; the buffer outlives zip_close.
class BufferArchive
{
public:
    BufferArchive()
    {
        zip_error_t error;
        zip_error_init(&error);
        FBuffer = zip_source_buffer_create(nullptr, 0, 0, &error);
        if (FBuffer != nullptr) {
            zip_source_keep(FBuffer);
            FArchive = zip_open_from_source(FBuffer, ZIP_TRUNCATE, &error);
        }
        zip_error_fini(&error);
    }
    ~BufferArchive()
    {
        if (FArchive != nullptr) {
            zip_discard(FArchive);
        }
        if (FBuffer != nullptr) {
            zip_source_free(FBuffer);
        }
    }
    BufferArchive(const BufferArchive&) = delete;
    BufferArchive& operator=(const BufferArchive&) = delete;

    zip_t* archive() const { return FArchive; }
    zip_source_t* buffer() const { return FBuffer; }

    bool Finish()
    {
        if (zip_close(FArchive) != 0) {
            return false;
        }
        FArchive = nullptr;
        return true;
    }

private:
    zip_source_t* FBuffer = nullptr;
    zip_t* FArchive = nullptr;
};

bool AddCore(zip_t* out, const QByteArray& corePath, const QByteArray& coreXml, std::time_t stamp)
{
    zip_source_t* data = zip_source_buffer(out, coreXml.constData(), static_cast<zip_uint64_t>(coreXml.size()), 0);
    if (data == nullptr) {
        return false;
    }
    const zip_int64_t index = zip_file_add(out, corePath.constData(), data, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(data);
        return false;
    }
    const auto entry = static_cast<zip_uint64_t>(index);
    return zip_set_file_compression(out, entry, ZIP_CM_DEFLATE, 0) == 0 &&
           zip_file_set_mtime(out, entry, stamp, 0) == 0;
}

bool CopyEntry(zip_t* out, zip_t* in, zip_uint64_t from, std::time_t stamp)
{
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(in, from, 0, &st) != 0 || (st.valid & ZIP_STAT_COMP_METHOD) == 0) {
        return false;
    }
    // Encrypted data could only be copied without its encryption header.
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && st.encryption_method != ZIP_EM_NONE) {
        return false;
    }
    const char* name = zip_get_name(in, from, ZIP_FL_ENC_RAW);
    if (name == nullptr) {
        return false;
    }
    zip_source_t* data = zip_source_zip(out, in, from, ZIP_FL_COMPRESSED, 0, -1);
    if (data == nullptr) {
        return false;
    }
    const zip_int64_t index = zip_file_add(out, name, data, ZIP_FL_ENC_GUESS);
    if (index < 0) {
        zip_source_free(data);
        return false;
    }
    const auto entry = static_cast<zip_uint64_t>(index);
    // Left at its default, a stored entry would be deflated on the way.
    if (st.comp_method == ZIP_CM_STORE && zip_set_file_compression(out, entry, ZIP_CM_STORE, 0) != 0) {
        return false;
    }
    return zip_file_set_mtime(out, entry, stamp, 0) == 0;
}

void CopyArchiveComment(zip_t* out, zip_t* in)
{
    int length = 0;
    const char* comment = zip_get_archive_comment(in, &length, ZIP_FL_ENC_RAW);
    if (comment != nullptr && length > 0) {
        zip_set_archive_comment(out, comment, static_cast<zip_uint16_t>(length));
    }
}

} // namespace

bool PackageRewriter::Rewrite(const ZipReader& source, const QByteArray& corePath, const QByteArray& coreXml,
                              const QString& target, std::time_t stamp)
{
    zip_t* const in = source.Handle();
    if (in == nullptr) {
        return false;
    }
    BufferArchive output;
    zip_t* const out = output.archive();
    if (out == nullptr || !AddCore(out, corePath, coreXml, stamp)) {
        return false;
    }
    const qint64 count = source.Count();
    for (qint64 index = 0; index < count; ++index) {
        if (source.Path(index) == corePath) {
            continue;
        }
        if (!CopyEntry(out, in, static_cast<zip_uint64_t>(index), stamp)) {
            return false;
        }
    }
    CopyArchiveComment(out, in);
    if (!output.Finish()) {
        return false;
    }
    zip_source_t* const buffer = output.buffer();
    if (zip_source_open(buffer) != 0) {
        return false;
    }
    const bool replaced = AtomicFileReplace::Replace(target, [buffer](char* chunk, qint64 size) -> qint64 {
        return zip_source_read(buffer, chunk, static_cast<zip_uint64_t>(size));
    });
    zip_source_close(buffer);
    return replaced;
}
