// ThumbnailSpool: appends pictures to one temporary file and reads them back.
// The file has no name on Linux (never asked for one), so a killed run leaves
// nothing behind.
#include "library/ThumbnailSpool.h"

#include <QTemporaryFile>

ThumbnailSpool::ThumbnailSpool(const QString& Folder) : FFolder(Folder) {}

ThumbnailSpool::~ThumbnailSpool() = default;

ThumbnailSpool::Ticket ThumbnailSpool::Put(const QByteArray& Bytes)
{
    if (Bytes.isEmpty())
        return {};
    if (!FFile) {
        // Beside the library, not in the system's temporary folder, which
        // may itself live in memory.
        auto file = std::make_unique<QTemporaryFile>(FFolder + QStringLiteral("/.slidora-thumbnails-XXXXXX"));
        if (!file->open())
            return {};
        FFile = std::move(file);
    }
    if (!FFile->seek(FEnd) || FFile->write(Bytes) != Bytes.size())
        return {};
    const Ticket where{FEnd, Bytes.size()};
    FEnd += Bytes.size();
    return where;
}

QByteArray ThumbnailSpool::Get(const Ticket& Where)
{
    if (!Where.IsValid() || !FFile || Where.offset + Where.size > FEnd || !FFile->seek(Where.offset))
        return {};
    QByteArray bytes = FFile->read(Where.size);
    return bytes.size() == Where.size ? bytes : QByteArray();
}
