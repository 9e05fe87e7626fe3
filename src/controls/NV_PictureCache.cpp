// A small map from file name to decoded picture, used from the user-interface thread only.
#include "controls/NV_PictureCache.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QImageReader>

#include <cmath>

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
// The highest ratio a file name can carry ("@9x").
constexpr int kMaxNameRatio = 9;

QHash<QString, Entry>& Entries()
{
    static QHash<QString, Entry> entries;
    return entries;
}

// "Res/Grid/Xing.png" at ratio 2 is "Res/Grid/Xing@2x.png".
QString RatioFileName(const QFileInfo& info, int ratio)
{
    const QString suffix = info.suffix();
    const QString name = info.completeBaseName() + QStringLiteral("@%1x").arg(ratio) +
                         (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
    return info.dir().filePath(name);
}

// The sharpest copy of the file for the ratio: "@Nx" from the ratio rounded up down to 2.
QString ChooseFile(const QFileInfo& info, qreal devicePixelRatio, int* ratio)
{
    *ratio = 1;
    const int wanted = qMin(kMaxNameRatio, static_cast<int>(std::ceil(devicePixelRatio - 0.01)));
    for (int n = wanted; n >= 2; --n) {
        const QString candidate = RatioFileName(info, n);
        if (QFileInfo(candidate).isFile()) {
            *ratio = n;
            return candidate;
        }
    }
    return info.filePath();
}

QImage Read(const QString& fileName, int ratio)
{
    QImageReader reader(fileName);
    QImage image = reader.read();
    if (!image.isNull())
        image.setDevicePixelRatio(ratio);
    return image;
}
} // namespace

qreal PictureRatio()
{
    return qGuiApp != nullptr ? qGuiApp->devicePixelRatio() : 1.0;
}

QSize LogicalSize(const QImage& image)
{
    return image.deviceIndependentSize().toSize();
}

QImage Load(const QString& fileName)
{
    return Load(fileName, PictureRatio());
}

QImage Load(const QString& fileName, qreal devicePixelRatio)
{
    if (fileName.isEmpty())
        return {};
    const QFileInfo plain(fileName);
    if (!plain.isFile())
        return {};
    int ratio = 1;
    const QString chosen = ChooseFile(plain, devicePixelRatio, &ratio);
    const QFileInfo info(chosen);
    auto& entries = Entries();
    const auto found = entries.constFind(chosen);
    if (found != entries.constEnd() && found->Size == info.size() && found->Modified == info.lastModified())
        return found->Image;
    if (entries.size() >= kMaxEntries)
        entries.clear();
    Entry entry{info.size(), info.lastModified(), Read(chosen, ratio)};
    entries.insert(chosen, entry);
    return entry.Image;
}

void Clear()
{
    Entries().clear();
}

} // namespace NV_PictureCache
