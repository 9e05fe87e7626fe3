// SlideLikeJpeg: coloured bars on a tinted ground, the JPEG quality searched for the size.
#include "BenchPictures.h"

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

namespace {
// Encodes through an in-memory buffer, so the returned bytes are the whole JPEG file at that
// quality rather than a file on disk.
QByteArray Encode(const QImage& image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", quality);
    return bytes;
}
} // namespace

QByteArray SlideLikeJpeg(int Seed, int TargetBytes)
{
    // The same Seed always gives the same bars; the ground's hue steps 37 degrees a seed, so Seed
    // 3 gives hue 111.
    QRandomGenerator random(static_cast<quint32>(Seed) + 1);
    QImage image(256, 192, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(image.rect(), QColor::fromHsv(Seed * 37 % 360, 120, 230));
    for (int i = 0; i < 60; ++i) {
        painter.fillRect(QRect(random.bounded(256), random.bounded(192), random.bounded(4, 60), random.bounded(2, 20)),
                         QColor::fromHsv(random.bounded(360), random.bounded(40, 255), random.bounded(60, 255)));
    }
    painter.end();
    int low = 5;
    int high = 100;
    QByteArray best = Encode(image, 75);
    // Binary search on quality over 5..100, first trying 52: a size below TargetBytes-512 raises
    // the floor, above TargetBytes+512 lowers the ceiling, and within that window the search
    // stops. The result is the last encoding tried, which can lie outside the window when the
    // range runs out.
    while (low <= high) {
        const int quality = (low + high) / 2;
        const QByteArray bytes = Encode(image, quality);
        best = bytes;
        if (bytes.size() < TargetBytes - 512)
            low = quality + 1;
        else if (bytes.size() > TargetBytes + 512)
            high = quality - 1;
        else
            break;
    }
    return best;
}

long ProcStatusKb(const char* Key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray prefix = QByteArray(Key) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        // A line such as "VmHWM:   123456 kB" gives 123456; a value that is not a number reads as
        // 0.
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}
