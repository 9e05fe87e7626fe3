// Test pictures and look files in the program folder the test environment points at.
#include "controls/ControlTestSupport.h"

#include "common/ProgramFolder.h"
#include "controls/NV_ImageGrids.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

// The parent folders are made first so the save has somewhere to go. The path is returned whether
// or not the save succeeded.
QString WriteSolidPng(const QString& path, int width, int height, QRgb color)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    image.save(path, "PNG");
    return path;
}

QString WriteCheckerPng(const QString& path, int width, int height, QRgb first, QRgb second)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(width, height, QImage::Format_ARGB32);
    // (x + y) % 2 alternates the colours in both directions, so no two neighbours share a colour.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, (x + y) % 2 == 0 ? first : second);
    }
    image.save(path, "PNG");
    return path;
}

// The bounds include right() and bottom(). Tolerance 0 means only exact colours count as unmixed,
// so any blending from resampling shows up in the count.
int MixedPixels(const QImage& image, const QRect& deviceArea, QRgb first, QRgb second)
{
    int mixed = 0;
    for (int y = deviceArea.top(); y <= deviceArea.bottom(); ++y) {
        for (int x = deviceArea.left(); x <= deviceArea.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            mixed += NearColor(pixel, first, 0) || NearColor(pixel, second, 0) ? 0 : 1;
        }
    }
    return mixed;
}

void WriteStarPictures(int size)
{
    // These names match the star files that the default look file refers to relative to Res.
    const QString res = ProgramFolder::Path() + QStringLiteral("/Res/Grid/");
    WriteSolidPng(res + QStringLiteral("XingSelected.png"), size, size, kFilledStarColor);
    WriteSolidPng(res + QStringLiteral("Xing.png"), size, size, kEmptyStarColor);
}

QString WriteLookFile(const QString& body)
{
    const QString path = ProgramFolder::Path() + QStringLiteral("/Res/config.xml");
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // Truncate keeps a longer earlier body from leaving trailing bytes after the new one.
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(body.toUtf8());
    return path;
}

QString DefaultLookBody()
{
    // The star file names here point at what WriteStarPictures writes. The grid uses CellWidth 180
    // and CellHeight 140.
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<Look>
  <ImageGrid CellType="1" CellWidth="180" CellHeight="140" ScrollWidth="5" ScrollMinHeight="10"
             ScrollSliderColorNormal="0x00C8C8C8" ScrollSliderColorEnter="0x00A0A0A0" ScrollSliderColorDown="0x00174EE9"
             MeMargins="2|2|2|2" CellMargins="2|2|2|2" ScrollMargins="2|2|2|2">
    <ThumbnailXing CellSelectedBorderLineColor="0x000000FF" XingFileNameSelected="Grid/XingSelected.png"
                   XingFileName="Grid/Xing.png" XingLineSpacing="3" ThumbnailBorderColor="0x0000FF00"
                   ThumbnailBorderWidth="1"/>
  </ImageGrid>
  <LabelGrid FontColor="0x00A5A5A5" FontSelectColor="0x004A73FF" ScrollWidth="5" ScrollMinHeight="10"
             ScrollSliderColorNormal="0x00C8C8C8"/>
  <ImageHTML Url="example.org/slidora" Image="busy.gif"/>
</Look>
)");
}

QByteArray SolidJpeg(int width, int height, QRgb color, int quality)
{
    // RGB32 because JPEG holds no alpha. The bytes are written into memory through a QBuffer, not
    // to a file.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", quality);
    return bytes;
}

bool NearColor(QRgb a, QRgb b, int tolerance)
{
    // Only red, green and blue are compared; alpha is ignored.
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance &&
           qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

void SetUpDefaultImageGrid(TNV_ImageGrids& grid)
{
    // The stars are written before the look file is loaded because the look file names them. A
    // failing ASSERT here returns only from this helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    WriteStarPictures();
    grid.SetCellType(nvgtThumbnailXing);
    ASSERT_TRUE(grid.LoadFromXML(WriteLookFile(DefaultLookBody())));
    grid.resize(800, 673);
}
