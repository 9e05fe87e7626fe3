// slidora_make_packages: writes N generated packages for the crash-safety
// script and the import benchmark: sizes between two bounds, a thumbnail,
// a classification spread over the categories, and a unique id entry by which
// a package is recognised wherever it ends up.
#include "support/ClassifiedPackage.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QRandomGenerator>
#include <QTextStream>

namespace {
// Category, theme and flags texts; the last entry carries no category.
struct Classification
{
    const char* category;
    const char* subject;
    const char* keywords;
};
const Classification C_Classifications[] = {
    {"ZTMB-主题模板", "ZT01-商务", "BL01-16:9宽屏;SC06-蓝色系"},
    {"LJTS-逻辑图示", "", ""},
    {"SJTB-数据图表", "", ""},
    {"BGGT-表格甘特", "", ""},
    {"YSZP-演示作品", "", ""},
    {"", "", ""},
};
const char* const C_Stars[] = {"一级", "二级", "三级", "四级", "五级"};

// A thumbnail as busy as a real slide's (about 30 KB of JPEG at PowerPoint's
// 256 x 192), so that what an import holds per package shows at scale.
QByteArray busyThumbnail(QRandomGenerator& generator)
{
    QImage image(256, 192, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb((x * 3 + y) & 0xff, static_cast<int>(generator.bounded(256)), (y * 5) & 0xff);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 75);
    return bytes;
}

QByteArray randomBytes(QRandomGenerator& generator, qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    generator.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    return bytes;
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3) {
        QTextStream(stderr) << "usage: slidora_make_packages DIR COUNT [MIN_BYTES MAX_BYTES [SEED [PREFIX]]]\n";
        return 2;
    }
    const QString dir = args.at(1);
    const int count = args.at(2).toInt();
    const qint64 minBytes = args.size() > 3 ? args.at(3).toLongLong() : 4096;
    const qint64 maxBytes = args.size() > 4 ? args.at(4).toLongLong() : 16384;
    QRandomGenerator generator(args.size() > 5 ? args.at(5).toUInt() : 1u);
    const QString prefix = args.size() > 6 ? args.at(6) : QStringLiteral("clip");
    QDir().mkpath(dir);
    const int kinds = static_cast<int>(std::size(C_Classifications));
    for (int i = 0; i < count; ++i) {
        const Classification& kind = C_Classifications[i % kinds];
        const QString id = QStringLiteral("%1-%2").arg(prefix).arg(i, 5, 10, QLatin1Char('0'));
        QString keywords = QString::fromUtf8(kind.keywords);
        if (i % 3 != 0)
            keywords += QStringLiteral("%1XJ-%2").arg(keywords.isEmpty() ? "" : ";", QString::fromUtf8(C_Stars[i % 5]));
        const qint64 size = minBytes + static_cast<qint64>(generator.bounded(static_cast<double>(maxBytes - minBytes)));
        const bool saved =
            ClassifiedPackage({QString::fromUtf8(kind.subject), keywords, QString::fromUtf8(kind.category),
                               QStringLiteral("generated;%1").arg(id), QStringLiteral("bench")})
                .AddEntry(QStringLiteral("docProps/thumbnail.jpeg"), busyThumbnail(generator),
                          PackageBuilder::Compression::Stored)
                .AddEntry(QStringLiteral("ppt/slidora-id.txt"), id.toUtf8())
                .AddEntry(QStringLiteral("ppt/media/image1.bin"), randomBytes(generator, size),
                          PackageBuilder::Compression::Stored)
                .Save(QStringLiteral("%1/%2.pptx").arg(dir, id));
        if (!saved) {
            QTextStream(stderr) << "cannot write " << id << "\n";
            return 1;
        }
    }
    return 0;
}
