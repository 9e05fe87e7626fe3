// The key is built from the central directory's records only: the CRC-32
// that every entry already carries stands for its content.
#include "package/PackageContentKey.h"

#include "package/ZipCentralDirectory.h"

#include <QCryptographicHash>
#include <QtEndian>

#include <algorithm>
#include <tuple>
#include <vector>

namespace {
struct KeyedEntry
{
    QByteArray name;
    quint32 crc = 0;
    quint64 size = 0;
};

void AddNumber(QCryptographicHash& hash, auto value)
{
    const auto little = qToLittleEndian(value);
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(&little), sizeof(little)));
}
} // namespace

bool PackageContentKey::IsDocumentProperty(const QByteArray& EntryName)
{
    static const QByteArray folder("docprops/");
    return EntryName.size() >= folder.size() && EntryName.first(folder.size()).toLower() == folder;
}

QString PackageContentKey::Of(const ZipCentralDirectory& Directory)
{
    std::vector<KeyedEntry> entries;
    entries.reserve(static_cast<size_t>(Directory.Count()));
    for (qint64 index = 0; index < Directory.Count(); ++index) {
        ZipDirectoryEntry entry;
        if (!Directory.Entry(index, entry))
            return {};
        if (entry.name.endsWith('/') || IsDocumentProperty(entry.name))
            continue;
        entries.push_back({entry.name, entry.crc, entry.size});
    }
    if (entries.empty())
        return {};
    std::sort(entries.begin(), entries.end(), [](const KeyedEntry& a, const KeyedEntry& b) {
        return std::tie(a.name, a.crc, a.size) < std::tie(b.name, b.crc, b.size);
    });
    // Each name goes in with its length, so that no two entry lists can run
    // together into the same bytes.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const KeyedEntry& entry : entries) {
        AddNumber(hash, static_cast<quint32>(entry.name.size()));
        hash.addData(entry.name);
        AddNumber(hash, entry.crc);
        AddNumber(hash, entry.size);
    }
    return QString::fromLatin1(hash.result().first(C_ContentKeyLength / 2).toHex());
}
