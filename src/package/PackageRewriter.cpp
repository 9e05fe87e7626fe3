// The rewrite: every source entry is checked before the first byte is
// written, then the new archive goes through ZipRawWriter straight into the
// durable replacement of the package file.
#include "package/PackageRewriter.h"

#include "package/ZipFormat.h"
#include "package/ZipPartReader.h"
#include "package/ZipRawWriter.h"
#include "platform/AtomicFileReplace.h"

#include <QSet>

#include <vector>

using namespace ZipFormat;

namespace {

struct SourceEntry
{
    ZipDirectoryEntry entry;
    QByteArray localExtra;
    quint64 dataOffset = 0;
};

// Encrypted data could only be copied without what decrypts it.
bool IsEncrypted(const ZipDirectoryEntry& entry)
{
    return (entry.flags & (FlagEncrypted | FlagStrongEncryption | FlagMaskedDirectory)) != 0 ||
           entry.method == MethodAes;
}

// The entries to copy, in order, or false when one of them cannot be copied
// faithfully (or two share a name, which no reader resolves the same way).
bool CollectEntries(const ZipCentralDirectory& directory, const QByteArray& corePath, std::vector<SourceEntry>& entries)
{
    const qint64 count = directory.Count();
    QSet<QByteArray> names;
    names.reserve(count);
    entries.reserve(static_cast<size_t>(count));
    for (qint64 index = 0; index < count; ++index) {
        SourceEntry source;
        if (!directory.Entry(index, source.entry) || IsEncrypted(source.entry) || names.contains(source.entry.name)) {
            return false;
        }
        names.insert(source.entry.name);
        if (source.entry.name == corePath) {
            continue;
        }
        if (!directory.LocateData(source.entry, source.dataOffset, source.localExtra)) {
            return false;
        }
        entries.push_back(std::move(source));
    }
    return true;
}

} // namespace

bool PackageRewriter::Rewrite(const ZipPartReader& source, const QByteArray& corePath, const QByteArray& coreXml,
                              const QString& target, std::time_t stamp)
{
    const ZipCentralDirectory& directory = source.Directory();
    std::vector<SourceEntry> entries;
    if (directory.Count() == 0 || !CollectEntries(directory, corePath, entries)) {
        return false;
    }
    AtomicFileReplace replacement(target);
    if (!replacement.Begin()) {
        return false;
    }
    replacement.RequireUnchanged(source.Identity(), directory.FileDescriptor());
    ZipRawWriter writer(replacement, stamp);
    if (!writer.AddDeflated(corePath, coreXml)) {
        return false;
    }
    const int sourceFd = directory.FileDescriptor();
    for (const SourceEntry& entry : entries) {
        if (!writer.AddCopy(entry.entry, entry.localExtra, sourceFd, entry.dataOffset)) {
            return false;
        }
    }
    return writer.Finish(directory.Comment()) && replacement.Commit();
}
