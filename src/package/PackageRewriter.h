// Builds a package anew with a replacement core-properties part and puts it
// in place of the original without ever leaving a half-written package.
#pragma once

#include <QByteArray>
#include <QString>

#include <ctime>

class ZipPartReader;

class PackageRewriter
{
public:
    // The new archive holds `corePath` with `coreXml` first, then every other
    // entry of `source` in its order with its compressed bytes copied as they
    // are; every entry carries `stamp` as its time. The result replaces
    // `target` through AtomicFileReplace, unless `target` is no longer the
    // file `source` opened as it was then (another program saved it). False
    // (target untouched) then, and when an entry is encrypted, two entries
    // share a name, a local header disagrees with the directory or lies
    // outside the archive, or anything fails.
    static bool Rewrite(const ZipPartReader& source, const QByteArray& corePath, const QByteArray& coreXml,
                        const QString& target, std::time_t stamp);
};
