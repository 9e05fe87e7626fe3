// libzip builds the new archive from raw copies of the old entries (nothing
// is inflated or deflated again) and writes it through a source of our own
// straight into the durable replacement of the package file.
#include "package/PackageRewriter.h"

#include "package/ZipReader.h"
#include "platform/AtomicFileReplace.h"

#include <zip.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

namespace {

// libzip writes the new archive through this source straight into the
// durable replacement of the package; nothing is buffered in memory.
struct ReplacementOutput
{
    AtomicFileReplace* file = nullptr;
    zip_error_t error;
};

zip_int64_t Fail(ReplacementOutput& output, int zipError, int systemError = 0)
{
    zip_error_set(&output.error, zipError, systemError);
    return -1;
}

zip_int64_t WriteToReplacement(void* userdata, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    ReplacementOutput& output = *static_cast<ReplacementOutput*>(userdata);
    AtomicFileReplace& file = *output.file;
    switch (command) {
    case ZIP_SOURCE_SUPPORTS:
        // The reading commands are there because libzip insists on them;
        // with no archive behind the source it never reads.
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                                              ZIP_SOURCE_SUPPORTS, ZIP_SOURCE_BEGIN_WRITE, ZIP_SOURCE_COMMIT_WRITE,
                                              ZIP_SOURCE_ROLLBACK_WRITE, ZIP_SOURCE_WRITE, ZIP_SOURCE_SEEK_WRITE,
                                              ZIP_SOURCE_TELL_WRITE, ZIP_SOURCE_REMOVE, -1);
    case ZIP_SOURCE_STAT:
        // "No archive there yet": libzip then starts an empty one.
        return Fail(output, ZIP_ER_READ, ENOENT);
    case ZIP_SOURCE_OPEN:
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_READ:
    case ZIP_SOURCE_SEEK:
    case ZIP_SOURCE_TELL:
    case ZIP_SOURCE_FREE:
        return 0;
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&output.error, data, length);
    case ZIP_SOURCE_BEGIN_WRITE:
        return file.Begin() ? 0 : Fail(output, ZIP_ER_TMPOPEN, errno);
    case ZIP_SOURCE_WRITE:
        if (length > static_cast<zip_uint64_t>(INT64_MAX) ||
            !file.Write(static_cast<const char*>(data), static_cast<qint64>(length))) {
            return Fail(output, ZIP_ER_WRITE, errno);
        }
        return static_cast<zip_int64_t>(length);
    case ZIP_SOURCE_SEEK_WRITE: {
        const auto* seek = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, data, length, &output.error);
        if (seek == nullptr) {
            return -1;
        }
        qint64 base = 0;
        if (seek->whence == SEEK_CUR) {
            base = file.Position();
        } else if (seek->whence == SEEK_END) {
            base = file.Size();
        } else if (seek->whence != SEEK_SET) {
            return Fail(output, ZIP_ER_INVAL);
        }
        return file.Seek(base + seek->offset) ? 0 : Fail(output, ZIP_ER_INVAL);
    }
    case ZIP_SOURCE_TELL_WRITE:
        return file.Position();
    case ZIP_SOURCE_COMMIT_WRITE:
        return file.Commit() ? 0 : Fail(output, ZIP_ER_RENAME, errno);
    case ZIP_SOURCE_ROLLBACK_WRITE:
        file.Discard();
        return 0;
    case ZIP_SOURCE_REMOVE: // never: the package is replaced, not removed
    default:
        return Fail(output, ZIP_ER_OPNOTSUPP);
    }
}

// The output archive; discarded (and the replacement with it) unless closed.
class OutputArchive
{
public:
    explicit OutputArchive(ReplacementOutput& output)
    {
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* sink = zip_source_function_create(WriteToReplacement, &output, &error);
        if (sink != nullptr) {
            FArchive = zip_open_from_source(sink, ZIP_CREATE | ZIP_TRUNCATE, &error);
            if (FArchive == nullptr) {
                zip_source_free(sink);
            }
        }
        zip_error_fini(&error);
    }
    ~OutputArchive()
    {
        if (FArchive != nullptr) {
            zip_discard(FArchive);
        }
    }
    OutputArchive(const OutputArchive&) = delete;
    OutputArchive& operator=(const OutputArchive&) = delete;

    zip_t* archive() const { return FArchive; }

    bool Close()
    {
        if (zip_close(FArchive) != 0) {
            return false;
        }
        FArchive = nullptr;
        return true;
    }

private:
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
    AtomicFileReplace replacement(target);
    ReplacementOutput output;
    output.file = &replacement;
    zip_error_init(&output.error);
    bool written = false;
    {
        OutputArchive archive(output);
        zip_t* const out = archive.archive();
        written = out != nullptr && AddCore(out, corePath, coreXml, stamp);
        const qint64 count = source.Count();
        for (qint64 index = 0; written && index < count; ++index) {
            written = source.Path(index) == corePath || CopyEntry(out, in, static_cast<zip_uint64_t>(index), stamp);
        }
        if (written) {
            CopyArchiveComment(out, in);
            written = archive.Close();
        }
    }
    zip_error_fini(&output.error);
    return written;
}
