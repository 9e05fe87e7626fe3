// JoinPath: absolute names win, "./" is dropped and each "../" climbs one folder.
#include "common/PathJoin.h"

#include <algorithm>

namespace {

bool isAbsoluteName(const QString& name)
{
    return name.startsWith(u'/') || name.startsWith(u'\\') || name.contains(QLatin1String("://")) ||
           (name.size() >= 3 && name[1] == u':' && (name[2] == u'\\' || name[2] == u'/'));
}

} // namespace

QString JoinPath(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return name;
    if (name.isEmpty())
        return folder;
    if (isAbsoluteName(name)) {
        QString result = name;
        // A URL keeps its backslashes; any other absolute name gets "/" separators.
        if (!result.contains(QLatin1String("://")))
            result.replace(u'\\', u'/');
        return result;
    }

    QString base = folder;
    base.replace(u'\\', u'/');
    base = base.trimmed();
    // A bare "/" is kept as the root, not chopped to empty.
    if (base.size() > 1 && base.endsWith(u'/'))
        base.chop(1);

    QString rest = name;
    rest.replace(u'\\', u'/');
    if (rest.startsWith(QLatin1String("./")))
        rest.remove(0, 2);
    // Each "../" drops the last folder. Example: "/a/b" with "../../c" gives "/a", then "/", then
    // "/c". A base without a separator stays as it is.
    while (rest.startsWith(QLatin1String("../"))) {
        rest.remove(0, 3);
        const qsizetype cut = base.lastIndexOf(u'/');
        if (cut > 0)
            base.truncate(cut);
        else if (cut == 0)
            base = QStringLiteral("/");
    }
    if (base.endsWith(u'/'))
        return base + rest;
    return base + u'/' + rest;
}

qsizetype LastPathSeparator(const QString& path)
{
#ifdef Q_OS_WIN
    return std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
#else
    return path.lastIndexOf(u'/');
#endif
}

QString FolderOfPath(const QString& path)
{
    const qsizetype cut = LastPathSeparator(path);
    // Example: "/x" gives "/", and "x" gives an empty folder.
    return cut < 0 ? QString() : (cut == 0 ? QStringLiteral("/") : path.left(cut));
}

QString NameOfPath(const QString& path)
{
    // Without a separator the index is -1, so mid(0) returns the whole path.
    return path.mid(LastPathSeparator(path) + 1);
}
