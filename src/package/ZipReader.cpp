// libzip behind ZipReader, reading through a buffered source of our own.
// Extraction reads at most the allowed size plus one byte, so neither a lying
// header nor a compression bomb can make it allocate without bound.
#include "package/ZipReader.h"

#include <QFile>

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Deleter that makes zip_fclose run on every return path of Extract.
struct ZipFileCloser
{
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// The archive file as a libzip source with a read-ahead buffer: libzip
// copies entries in 8 KiB pieces with a seek before each, which unbuffered
// would cost two system calls per piece.
class BufferedFileSource
{
public:
    // One pread of this size covers 32 of libzip's 8 KiB pieces.
    static constexpr zip_uint64_t BufferSize = 256 * 1024;

    // Takes ownership of fd, which the destructor closes.
    BufferedFileSource(int fd, zip_uint64_t size) : FFd(fd), FSize(size), FBuffer(BufferSize)
    {
        zip_error_init(&FError);
    }
    ~BufferedFileSource()
    {
        ::close(FFd);
        zip_error_fini(&FError);
    }
    BufferedFileSource(const BufferedFileSource&) = delete;
    BufferedFileSource& operator=(const BufferedFileSource&) = delete;

    // On ZIP_SOURCE_FREE the object deletes itself, so no other call may use it afterwards.
    static zip_int64_t Callback(void* userdata, void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        auto* source = static_cast<BufferedFileSource*>(userdata);
        if (command == ZIP_SOURCE_FREE) {
            std::unique_ptr<BufferedFileSource> owned(source);
            return 0;
        }
        return source->Handle(data, length, command);
    }

private:
    zip_int64_t Handle(void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        switch (command) {
        case ZIP_SOURCE_SUPPORTS:
            // No write commands are listed, so libzip treats the source as read-only but seekable.
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                                                  ZIP_SOURCE_SUPPORTS, -1);
        case ZIP_SOURCE_OPEN:
            // Only the position is reset; the buffered bytes stay valid because they come from the
            // same descriptor.
            FPosition = 0;
            return 0;
        case ZIP_SOURCE_CLOSE:
            return 0;
        case ZIP_SOURCE_STAT: {
            // ZIP_SOURCE_GET_ARGS checks that the buffer is large enough and sets the error
            // otherwise.
            auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &FError);
            if (st == nullptr) {
                return -1;
            }
            zip_stat_init(st);
            // Only the size is reported, and it is the one taken from fstat when the file was
            // opened.
            st->size = FSize;
            st->valid |= ZIP_STAT_SIZE;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&FError, data, length);
        case ZIP_SOURCE_SEEK: {
            // libzip works out the target from the whence argument and rejects offsets outside
            // 0..FSize.
            const zip_int64_t to = zip_source_seek_compute_offset(FPosition, FSize, data, length, &FError);
            if (to < 0) {
                return -1;
            }
            FPosition = static_cast<zip_uint64_t>(to);
            return 0;
        }
        case ZIP_SOURCE_TELL:
            return static_cast<zip_int64_t>(FPosition);
        case ZIP_SOURCE_READ:
            return Read(static_cast<char*>(data), length);
        default:
            zip_error_set(&FError, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }

    zip_int64_t Read(char* data, zip_uint64_t length)
    {
        // Limits the request to the bytes left; a position at or past the end gives 0, which is
        // end of file. For example, with FSize 100 and position 90, a request of 8192 becomes 10.
        length = std::min(length, FSize - std::min(FSize, FPosition));
        if (length == 0) {
            return 0;
        }
        // The buffer is refilled from the current position whenever that position falls outside
        // the bytes already buffered.
        if (FPosition < FBufferStart || FPosition >= FBufferStart + FBufferLength) {
            const ssize_t got = ::pread(FFd, FBuffer.data(), BufferSize, static_cast<off_t>(FPosition));
            // A pread that returns 0 means the file is shorter than FSize; it is reported as EIO
            // because errno is not set.
            if (got <= 0) {
                zip_error_set(&FError, ZIP_ER_READ, got < 0 ? errno : EIO);
                return -1;
            }
            FBufferStart = FPosition;
            FBufferLength = static_cast<zip_uint64_t>(got);
        }
        // Returns only what the buffer still holds, so the read may be short. For example, with
        // the buffer at 0 holding 262144 bytes and the position at 260000, a request of 8192 gets
        // 2144.
        const zip_uint64_t count = std::min(length, FBufferStart + FBufferLength - FPosition);
        std::memcpy(data, FBuffer.data() + (FPosition - FBufferStart), count);
        FPosition += count;
        return static_cast<zip_int64_t>(count);
    }

    int FFd;
    zip_uint64_t FSize;
    zip_uint64_t FPosition = 0;
    std::vector<char> FBuffer;
    zip_uint64_t FBufferStart = 0;
    zip_uint64_t FBufferLength = 0;
    zip_error_t FError;
};

} // namespace

// Discarding the archive also frees the source, which closes the descriptor.
ZipReader::~ZipReader()
{
    Close();
}

bool ZipReader::Open(const QString& fileName)
{
    // Reopening first drops any archive already open.
    Close();
    const QByteArray path = QFile::encodeName(fileName);
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat info = {};
    // Only regular files are accepted. The descriptor is closed here because no source owns it
    // yet.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    auto file = std::make_unique<BufferedFileSource>(fd, static_cast<zip_uint64_t>(info.st_size));
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_function_create(BufferedFileSource::Callback, file.get(), &error);
    if (source != nullptr) {
        // From here libzip owns the file and frees it through ZIP_SOURCE_FREE.
        file.release();
        FArchive = zip_open_from_source(source, ZIP_RDONLY, &error);
        if (FArchive == nullptr) {
            zip_source_free(source);
        }
    }
    zip_error_fini(&error);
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
    // ZIP_FL_ENC_RAW returns the name bytes as stored, without conversion, so they compare byte
    // for byte with the paths callers pass.
    const char* name = zip_get_name(FArchive, static_cast<zip_uint64_t>(index), ZIP_FL_ENC_RAW);
    return name == nullptr ? QByteArray() : QByteArray(name);
}

bool ZipReader::IsFolder(qint64 index) const
{
    // An entry counts as a folder only by the trailing slash of its name.
    return Path(index).endsWith('/');
}

bool ZipReader::IsEncrypted(qint64 index) const
{
    zip_stat_t st;
    zip_stat_init(&st);
    // A missing archive or an unreadable index counts as encrypted, so Extract refuses it.
    if (FArchive == nullptr || zip_stat_index(FArchive, static_cast<zip_uint64_t>(index), 0, &st) != 0) {
        return true;
    }
    return (st.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && st.encryption_method != ZIP_EM_NONE;
}

qint64 ZipReader::ZipPathIndexOf(const QByteArray& path) const
{
    const qint64 count = Count();
    // A linear scan that returns the first non-folder entry whose raw name matches exactly.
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
    // The declared size must be known and no larger than maxSize before any memory is allocated
    // for it.
    if (zip_stat_index(FArchive, static_cast<zip_uint64_t>(index), 0, &st) != 0 || (st.valid & ZIP_STAT_SIZE) == 0 ||
        st.size > static_cast<zip_uint64_t>(maxSize)) {
        return false;
    }
    // An unsupported compression method is refused before the entry is opened.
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
        // Filling the spare byte means the stream yields more than declared. For example, a
        // declared size of 10 gives an 11-byte buffer, and an 11th byte fails the extraction.
        if (total >= data.size()) {
            return false;
        }
    }
    // A stream that ends short of the declared size is refused too.
    if (total != static_cast<qint64>(st.size)) {
        return false;
    }
    // Drops the spare byte, leaving exactly the declared size.
    data.truncate(total);
    bytes = std::move(data);
    return true;
}
