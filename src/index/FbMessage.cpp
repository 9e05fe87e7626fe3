// Reading and writing Firebird message buffers by their metadata.
#include "index/FbMessage.h"

#include "index/FbClient.h"

#include <ibase.h>

#include <algorithm>
#include <cstring>

namespace {
// The low bit of a metadata type code marks a nullable column; the constructor clears it so the
// switches below compare base types only.
constexpr unsigned C_NullableBit = 1;
// Blobs are written and read in pieces of at most this many bytes: a 70,000-byte value goes out as
// 32,768, 32,768 and 4,464.
constexpr unsigned C_BlobSegment = 32 * 1024;
// The engine's number of UTF8 and the most bytes one of its characters takes.
constexpr unsigned C_CharSetUtf8 = 4;
constexpr unsigned C_Utf8MaxBytes = 4;

// Characters of UTF-8 text: every byte that does not continue a sequence starts one.
unsigned Utf8Characters(const QByteArray& bytes)
{
    // Only lead bytes count: "é" is one lead byte and one continuation byte, so "café" gives 4
    // characters from 5 bytes.
    unsigned count = 0;
    for (const char byte : bytes)
        count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

// Field offsets come from the metadata; copying through memcpy reads and writes a T at any offset
// without needing the buffer aligned for T.
template <class T>
T ReadAt(const unsigned char* at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

template <class T>
void WriteAt(unsigned char* at, T value)
{
    std::memcpy(at, &value, sizeof value);
}
} // namespace

TFbMessage::TFbMessage(Firebird::IMessageMetadata* metadata) : FMetadata(metadata)
{
    // With no metadata FCount stays 0, there are no fields and the buffer is empty, so Bind then
    // accepts only an empty list.
    if (!FMetadata)
        return;
    FMetadata->addRef();
    TFbClient::Guard([&] {
        TFbStatus status;
        // One status serves every call; a failing call throws out of the lambda and Guard turns it
        // into EFbError.
        FCount = FMetadata->getCount(&status);
        FFields.resize(FCount);
        for (unsigned index = 0; index < FCount; ++index) {
            TField& field = FFields[index];
            field.Type = FMetadata->getType(&status, index) & ~C_NullableBit;
            field.Length = FMetadata->getLength(&status, index);
            field.CharSet = FMetadata->getCharSet(&status, index);
            field.Offset = FMetadata->getOffset(&status, index);
            field.NullOffset = FMetadata->getNullOffset(&status, index);
            field.Name = QString::fromUtf8(FMetadata->getField(&status, index));
            field.Alias = QString::fromUtf8(FMetadata->getAlias(&status, index));
            // Both name and alias map to the column, upper-cased so lookups ignore case; when two
            // columns share a key, the later column's index replaces the earlier one.
            FIndex.insert(field.Name.toUpper(), static_cast<int>(index));
            FIndex.insert(field.Alias.toUpper(), static_cast<int>(index));
        }
        // The buffer starts zeroed, so every null indicator reads 0 (not NULL) until a bind or a
        // fetch writes it.
        FBuffer.assign(FMetadata->getMessageLength(&status), 0);
    });
}

TFbMessage::~TFbMessage()
{
    // Balances the addRef taken in the constructor.
    if (FMetadata)
        FMetadata->release();
}

int TFbMessage::IndexOf(const QString& name) const
{
    return FIndex.value(name.toUpper(), -1);
}

const TFbMessage::TField& TFbMessage::Field(unsigned index) const
{
    // Every reader goes through here, so an out-of-range index throws instead of reading past
    // FFields.
    if (index >= FCount)
        throw EFbError(QStringLiteral("column %1 out of range").arg(index));
    return FFields[index];
}

void TFbMessage::Bind(const QVariantList& values, Firebird::IAttachment* attachment,
                      Firebird::ITransaction* transaction)
{
    // The counts must match exactly: 3 values for 2 parameters throw before anything is written.
    if (static_cast<unsigned>(values.size()) != FCount)
        throw EFbError(QStringLiteral("%1 values for %2 parameters").arg(values.size()).arg(FCount));
    // A throw from one value leaves the earlier values written, and any blobs they created stay
    // created in the transaction.
    for (unsigned index = 0; index < FCount; ++index)
        BindOne(FFields[index], values[index], attachment, transaction);
}

int TFbMessage::FirstTooLong(const QVariantList& values) const
{
    // Values past the parameter count are not checked.
    const auto count = std::min<qsizetype>(values.size(), FCount);
    for (qsizetype index = 0; index < count; ++index) {
        const TField& field = FFields[static_cast<size_t>(index)];
        const QVariant& value = values[index];
        // Only text parameters are checked; a NULL always fits.
        if ((field.Type != SQL_VARYING && field.Type != SQL_TEXT) || !value.isValid())
            continue;
        const QByteArray bytes = value.toString().toUtf8();
        // A UTF8 column of n characters is described as 4n bytes, but the
        // engine refuses n + 1 characters even when they are plain ASCII.
        const bool fits = static_cast<unsigned>(bytes.size()) <= field.Length &&
                          (field.CharSet != C_CharSetUtf8 || Utf8Characters(bytes) <= field.Length / C_Utf8MaxBytes);
        // Example: a UTF8 VARCHAR(10) is described as 40 bytes; eleven ASCII characters take 11
        // bytes, within 40, but 11 characters exceed 40 / 4 = 10, so this position is returned.
        if (!fits)
            return static_cast<int>(index);
    }
    return -1;
}

void TFbMessage::BindOne(const TField& field, const QVariant& value, Firebird::IAttachment* attachment,
                         Firebird::ITransaction* transaction)
{
    unsigned char* const at = FBuffer.data() + field.Offset;
    // Only an invalid QVariant means NULL: an empty text is stored as ''.
    const bool isNull = !value.isValid();
    // The indicator is written first and on every call, so binding NULL over an earlier value
    // marks it NULL; -1 marks NULL, 0 a value.
    WriteAt<short>(FBuffer.data() + field.NullOffset, isNull ? -1 : 0);
    if (isNull)
        return;
    switch (field.Type) {
    case SQL_VARYING:
    case SQL_TEXT: {
        const QByteArray bytes = value.toString().toUtf8();
        // Checks bytes only; the character limit of a UTF8 column is left to FirstTooLong or to
        // the engine.
        if (static_cast<unsigned>(bytes.size()) > field.Length)
            throw EFbError(
                QStringLiteral("text of %1 bytes exceeds its column of %2").arg(bytes.size()).arg(field.Length));
        if (field.Type == SQL_VARYING) {
            // The VARCHAR layout is a two-byte length followed by the bytes.
            WriteAt<unsigned short>(at, static_cast<unsigned short>(bytes.size()));
            std::memcpy(at + sizeof(unsigned short), bytes.constData(), bytes.size());
        } else {
            // CHAR is fixed width: blanks fill the rest, and String and Bytes strip trailing
            // blanks on reading, so the value's own trailing blanks are lost as well.
            std::memset(at, ' ', field.Length);
            std::memcpy(at, bytes.constData(), bytes.size());
        }
        break;
    }
    case SQL_SHORT:
        WriteAt<short>(at, static_cast<short>(value.toInt()));
        break;
    case SQL_LONG:
        WriteAt<ISC_LONG>(at, static_cast<ISC_LONG>(value.toInt()));
        break;
    case SQL_INT64:
        WriteAt<ISC_INT64>(at, value.toLongLong());
        break;
    case SQL_TIMESTAMP: {
        QDateTime time = value.toDateTime();
        // An invalid date-time is stored as the zero date, not as NULL; only an invalid QVariant
        // writes NULL.
        if (!time.isValid())
            time = ZeroDateTime();
        const QDate date = time.date();
        const QTime clock = time.time();
        ISC_TIMESTAMP stamp;
        stamp.timestamp_date = TFbClient::Util()->encodeDate(date.year(), date.month(), date.day());
        // The engine's time fractions are tenths of a millisecond: 123 ms becomes 1230.
        stamp.timestamp_time =
            TFbClient::Util()->encodeTime(clock.hour(), clock.minute(), clock.second(), clock.msec() * 10);
        WriteAt<ISC_TIMESTAMP>(at, stamp);
        break;
    }
    case SQL_BLOB: {
        const QByteArray bytes = value.toByteArray();
        ISC_QUAD id{};
        // An empty array writes no segment but still creates an empty blob; the blob's id, not its
        // bytes, goes into the message.
        TFbClient::Guard([&] {
            TFbStatus status;
            Firebird::IBlob* blob = attachment->createBlob(&status, transaction, &id, 0, nullptr);
            try {
                for (qsizetype done = 0; done < bytes.size(); done += C_BlobSegment) {
                    const auto part = static_cast<unsigned>(qMin<qsizetype>(C_BlobSegment, bytes.size() - done));
                    blob->putSegment(&status, part, bytes.constData() + done);
                }
                blob->close(&status); // releases the blob
            } catch (...) {
                blob->release();
                throw;
            }
        });
        WriteAt<ISC_QUAD>(at, id);
        break;
    }
    default:
        throw EFbError(QStringLiteral("unsupported parameter type %1").arg(field.Type));
    }
}

bool TFbMessage::IsNull(unsigned index) const
{
    // Nonzero means NULL; Bind writes -1, and the engine writes the indicator on each fetch.
    return ReadAt<short>(FBuffer.data() + Field(index).NullOffset) != 0;
}

QString TFbMessage::String(unsigned index) const
{
    const TField& field = Field(index);
    // NULL gives a null QString, which isEmpty cannot tell apart from empty text.
    if (IsNull(index))
        return {};
    const unsigned char* at = FBuffer.data() + field.Offset;
    if (field.Type == SQL_VARYING) {
        const auto length = ReadAt<unsigned short>(at);
        return QString::fromUtf8(reinterpret_cast<const char*>(at + sizeof(unsigned short)), length);
    }
    if (field.Type == SQL_TEXT) {
        QByteArray bytes(reinterpret_cast<const char*>(at), field.Length);
        while (bytes.endsWith(' '))
            bytes.chop(1);
        return QString::fromUtf8(bytes);
    }
    // Other types go through Integer, so a timestamp or blob column throws here.
    return QString::number(Integer(index));
}

QByteArrayView TFbMessage::Bytes(unsigned index) const
{
    const TField& field = Field(index);
    if (IsNull(index))
        return {};
    // The view points into FBuffer, so the next fetch or bind changes what it shows.
    const auto* at = reinterpret_cast<const char*>(FBuffer.data() + field.Offset);
    if (field.Type == SQL_VARYING)
        return QByteArrayView(at + sizeof(unsigned short), ReadAt<unsigned short>(FBuffer.data() + field.Offset));
    if (field.Type == SQL_TEXT) {
        qsizetype length = field.Length;
        while (length > 0 && at[length - 1] == ' ')
            --length;
        return QByteArrayView(at, length);
    }
    return {};
}

qint64 TFbMessage::Integer(unsigned index) const
{
    const TField& field = Field(index);
    // NULL reads as 0, the same as a stored zero; IsNull tells them apart.
    if (IsNull(index))
        return 0;
    const unsigned char* at = FBuffer.data() + field.Offset;
    switch (field.Type) {
    case SQL_SHORT:
        return ReadAt<short>(at);
    case SQL_LONG:
        return ReadAt<ISC_LONG>(at);
    case SQL_INT64:
        return ReadAt<ISC_INT64>(at);
    default:
        throw EFbError(QStringLiteral("column %1 is not an integer").arg(field.Name));
    }
}

QDateTime TFbMessage::DateTime(unsigned index) const
{
    const TField& field = Field(index);
    if (IsNull(index))
        return ZeroDateTime();
    if (field.Type != SQL_TIMESTAMP)
        throw EFbError(QStringLiteral("column %1 is not a date-time").arg(field.Name));
    const auto stamp = ReadAt<ISC_TIMESTAMP>(FBuffer.data() + field.Offset);
    unsigned year = 0, month = 0, day = 0, hours = 0, minutes = 0, seconds = 0, fractions = 0;
    TFbClient::Util()->decodeDate(stamp.timestamp_date, &year, &month, &day);
    TFbClient::Util()->decodeTime(stamp.timestamp_time, &hours, &minutes, &seconds, &fractions);
    // Dividing the tenths of a millisecond by 10 drops the last digit: 1237 becomes 123 ms.
    return QDateTime(QDate(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)),
                     QTime(static_cast<int>(hours), static_cast<int>(minutes), static_cast<int>(seconds),
                           static_cast<int>(fractions / 10)));
}

qint64 TFbMessage::DateTimeKey(unsigned index) const
{
    const TField& field = Field(index);
    if (IsNull(index) || field.Type != SQL_TIMESTAMP)
        return std::numeric_limits<qint64>::min();
    // Example: day 2 at time 5 gives 2 * 864,000,000 + 5 = 1,728,000,005; a time never reaches a
    // whole day, so keys order by date, then time.
    const auto stamp = ReadAt<ISC_TIMESTAMP>(FBuffer.data() + field.Offset);
    // A day holds 864,000,000 ticks of 100 microseconds.
    return static_cast<qint64>(stamp.timestamp_date) * 864000000LL + static_cast<qint64>(stamp.timestamp_time);
}

QByteArray TFbMessage::Blob(unsigned index, Firebird::IAttachment* attachment,
                            Firebird::ITransaction* transaction) const
{
    const TField& field = Field(index);
    if (IsNull(index))
        return {};
    if (field.Type != SQL_BLOB)
        throw EFbError(QStringLiteral("column %1 is not a blob").arg(field.Name));
    // A local copy, because openBlob takes a non-const pointer to the id.
    auto id = ReadAt<ISC_QUAD>(FBuffer.data() + field.Offset);
    QByteArray bytes;
    TFbClient::Guard([&] {
        TFbStatus status;
        Firebird::IBlob* blob = attachment->openBlob(&status, transaction, &id, 0, nullptr);
        try {
            // One 32 KiB buffer on the stack per read.
            char segment[C_BlobSegment];
            for (;;) {
                unsigned got = 0;
                const int result = blob->getSegment(&status, sizeof segment, segment, &got);
                // RESULT_SEGMENT means the piece filled the buffer and more of the same segment
                // follows; both results carry bytes to append, and any other result ends the loop
                // without throwing.
                if (result != Firebird::IStatus::RESULT_OK && result != Firebird::IStatus::RESULT_SEGMENT)
                    break;
                bytes.append(segment, got);
            }
            // close releases the blob interface on success; on failure the catch releases it
            // instead.
            blob->close(&status);
        } catch (...) {
            blob->release();
            throw;
        }
    });
    return bytes;
}

QDateTime TFbMessage::ZeroDateTime()
{
    // The zero of the date-time type the index's callers came from: 30 December 1899.
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}
