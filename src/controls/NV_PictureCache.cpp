// A small map from file name to decoded picture, used from the user-interface thread only.
#include "controls/NV_PictureCache.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>

namespace NV_PictureCache {

namespace {
struct Entry
{
    qint64 Size = -1;
    QDateTime Modified;
    QImage Image;
};
// The look names a handful of pictures; the bound only guards against misuse.
constexpr int kMaxEntries = 64;

QHash<QString, Entry>& Entries()
{
    static QHash<QString, Entry> entries;
    return entries;
}
} // namespace

QImage Load(const QString& fileName)
{
    if (fileName.isEmpty())
        return {};
    const QFileInfo info(fileName);
    if (!info.isFile())
        return {};
    auto& entries = Entries();
    const auto found = entries.constFind(fileName);
    if (found != entries.constEnd() && found->Size == info.size() && found->Modified == info.lastModified())
        return found->Image;
    if (entries.size() >= kMaxEntries)
        entries.clear();
    Entry entry{info.size(), info.lastModified(), QImage(fileName)};
    entries.insert(fileName, entry);
    return entry.Image;
}

void Clear()
{
    Entries().clear();
}

} // namespace NV_PictureCache
