// A message buffer laid out by Firebird metadata: binds values into the input
// of a statement and reads the columns of a fetched row.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>
#include <firebird/Interface.h>

#include <vector>

class TFbMessage
{
public:
    // Takes a reference on metadata (may be null for a statement without values).
    explicit TFbMessage(Firebird::IMessageMetadata* metadata);
    ~TFbMessage();
    TFbMessage(const TFbMessage&) = delete;
    TFbMessage& operator=(const TFbMessage&) = delete;

    Firebird::IMessageMetadata* Metadata() const { return FMetadata; }
    unsigned char* Buffer() { return FBuffer.data(); }
    unsigned Count() const { return FCount; }
    // Index of a column by its name or alias, compared without case; -1 when absent.
    int IndexOf(const QString& name) const;

    // Writes the values in order; a null QVariant writes NULL. Strings are UTF-8,
    // integers any integral QVariant, date-times QDateTime (local wall time),
    // blobs QByteArray, which are created in the given transaction first.
    void Bind(const QVariantList& values, Firebird::IAttachment* attachment, Firebird::ITransaction* transaction);
    // The position of the first text value that its parameter cannot hold
    // (counted in characters, as the engine counts them), or -1 when all fit.
    int FirstTooLong(const QVariantList& values) const;

    bool IsNull(unsigned index) const;
    QString String(unsigned index) const;
    // A text column's UTF-8 bytes as fetched (CHAR without its trailing blanks),
    // valid until the next fetch; empty for NULL and for other types.
    QByteArrayView Bytes(unsigned index) const;
    qint64 Integer(unsigned index) const;
    QDateTime DateTime(unsigned index) const;
    // The stored date and time as one number that orders like the value.
    qint64 DateTimeKey(unsigned index) const;
    QByteArray Blob(unsigned index, Firebird::IAttachment* attachment, Firebird::ITransaction* transaction) const;

    static QDateTime ZeroDateTime();

private:
    struct TField
    {
        unsigned Type = 0;
        unsigned Length = 0;
        unsigned CharSet = 0;
        unsigned Offset = 0;
        unsigned NullOffset = 0;
        QString Name;
        QString Alias;
    };

    const TField& Field(unsigned index) const;
    void BindOne(const TField& field, const QVariant& value, Firebird::IAttachment* attachment,
                 Firebird::ITransaction* transaction);

    Firebird::IMessageMetadata* FMetadata = nullptr;
    unsigned FCount = 0;
    std::vector<TField> FFields;
    QHash<QString, int> FIndex; // upper-case names and aliases
    std::vector<unsigned char> FBuffer;
};
