// The thumbnails of an import between decoding and storing, kept in an
// unnamed temporary file beside the library instead of in memory, so that a
// run's memory does not grow with its packages. Each package is still read
// only once for its picture.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class QTemporaryFile;

class ThumbnailSpool
{
public:
    // Where a picture lies in the spool; an invalid ticket keeps nothing.
    struct Ticket
    {
        qint64 offset = -1;
        qint64 size = 0;
        bool IsValid() const { return offset >= 0; }
    };

    // The spool file goes into Folder (created when the first picture comes).
    explicit ThumbnailSpool(const QString& Folder);
    ~ThumbnailSpool();
    ThumbnailSpool(const ThumbnailSpool&) = delete;
    ThumbnailSpool& operator=(const ThumbnailSpool&) = delete;

    // An invalid ticket when the picture could not be written (the caller
    // then keeps it in memory).
    Ticket Put(const QByteArray& Bytes);
    // Empty when the ticket is invalid or the bytes cannot be read back.
    QByteArray Get(const Ticket& Where);

private:
    QString FFolder;
    std::unique_ptr<QTemporaryFile> FFile;
    qint64 FEnd = 0;
};
