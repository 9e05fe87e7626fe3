// Writes a ZIP archive into a file replacement: new entries deflated here,
// entries of another archive copied with their compressed bytes untouched.
#pragma once

#include <QByteArray>

#include <ctime>

class AtomicFileReplace;
struct ZipDirectoryEntry;

class ZipRawWriter
{
public:
    // Every entry written carries `stamp` (local time) as its time.
    ZipRawWriter(AtomicFileReplace& output, std::time_t stamp);

    // A new entry holding `data`, deflated.
    bool AddDeflated(const QByteArray& name, const QByteArray& data);
    // A copy of a source entry whose compressed data starts at `dataOffset`
    // of `sourceFd`; sizes and CRC come from `entry`, so a data descriptor
    // behind the source data is neither copied nor needed.
    bool AddCopy(const ZipDirectoryEntry& entry, const QByteArray& localExtra, int sourceFd, quint64 dataOffset);
    // The central directory and end records, with the archive `comment`.
    bool Finish(const QByteArray& comment);

private:
    bool AddEntry(ZipDirectoryEntry entry, const QByteArray& localExtra);
    // The run of fields the local header and the directory record share, from
    // the version needed to the extra field's length.
    void PutSharedFields(QByteArray& record, quint16 versionNeeded, const ZipDirectoryEntry& entry,
                         quint32 compressedSize, quint32 size, qsizetype extraSize) const;

    AtomicFileReplace& FOutput;
    quint16 FDosTime = 0;
    quint16 FDosDate = 0;
    QByteArray FDirectory; // the records of the entries written so far
    quint64 FCount = 0;
};
