// PackageContentKey: what a package holds apart from its document properties,
// told from its central directory alone, so that a copy of a deck under
// another name, classified or not, is recognised without reading its parts.
#pragma once

#include <QString>

class ZipCentralDirectory;

// The key's length in hexadecimal digits (128 bits of SHA-256).
inline constexpr int C_ContentKeyLength = 32;

class PackageContentKey
{
public:
    // A hash over the name, CRC-32 and size of every entry but folders and
    // those under docProps/, taken in name order so that an archiver that
    // stores the entries in another order makes no difference. Empty when the
    // package has no such entry or its directory cannot be read.
    static QString Of(const ZipCentralDirectory& Directory);
    // Whether the entry belongs to the document properties, which a
    // classification rewrites; OPC part names ignore letter case.
    static bool IsDocumentProperty(const QByteArray& EntryName);
};
