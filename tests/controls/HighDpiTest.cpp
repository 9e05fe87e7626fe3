// Pictures at a device pixel ratio of 2: a plain picture is resampled smoothly
// rather than blown up pixel by pixel, and where the build drew a "@2x" copy the
// controls load it and draw it one to one at the plain picture's layout size.
// The cases that need a screen of ratio 2 run in test_controls_hidpi
// (QT_SCALE_FACTOR=2) and are skipped otherwise.
#include "controls/ControlTestSupport.h"
#include "controls/NV_ImageButton.h"
#include "controls/NV_ImageGrids.h"
#include "controls/NV_PictureCache.h"
#include "controls/NV_Rect.h"

#include "common/ProgramFolder.h"

#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr QRgb kDark = 0xFF202020;
constexpr QRgb kLight = 0xFFE0C040;
// The first star of cell 0 covers x 46..61, y 124..139 in layout pixels.
const QRect kFirstStar(46, 124, 16, 16);

QString StarFile(const QString& name)
{
    return ProgramFolder::Path() + QStringLiteral("/Res/Grid/") + name;
}

QRect DeviceRect(const QRect& logical, int ratio, int inset = 0)
{
    return QRect(logical.topLeft() * ratio, logical.size() * ratio).adjusted(inset, inset, -inset, -inset);
}

class HighDpi : public testing::Test
{
protected:
    void SetUp() override { NV_PictureCache::Clear(); }
    void TearDown() override
    {
        QFile::remove(StarFile(QStringLiteral("Xing@2x.png")));
        QFile::remove(StarFile(QStringLiteral("XingSelected@2x.png")));
        WriteStarPictures();
        NV_PictureCache::Clear();
    }
};

TEST_F(HighDpi, PlainStarsAreResampledSmoothlyNotBlownUp)
{
    TNV_ImageGrids grid;
    ASSERT_NO_FATAL_FAILURE(SetUpDefaultImageGrid(grid));
    WriteCheckerPng(StarFile(QStringLiteral("Xing.png")), 16, 16, kDark, kLight);
    NV_PictureCache::Clear();
    grid.XMLThumbnailXing()->SetXingFileName(QString());
    ASSERT_TRUE(grid.LoadFromXML(WriteLookFile(DefaultLookBody())));
    grid.AddCell();
    ASSERT_EQ(NV_PictureCache::LogicalSize(grid.ItemThumbXing(0)->XingImage()), QSize(16, 16));
    // Blown up pixel by pixel, every device pixel would be one of the two colours.
    const QImage image = grid.RenderImage(2);
    EXPECT_GT(MixedPixels(image, DeviceRect(kFirstStar, 2, 2), kDark, kLight), 100);
    // At its own ratio the same picture is drawn pixel for pixel.
    const QImage plain = grid.RenderImage(1);
    EXPECT_EQ(MixedPixels(plain, kFirstStar, kDark, kLight), 0);
}

TEST_F(HighDpi, PlainButtonPictureIsResampledSmoothly)
{
    QWidget parent;
    auto* button = new TNV_ImageButton(&parent);
    button->setGeometry(10, 10, 16, 16);
    const QString file =
        WriteCheckerPng(ProgramFolder::Path() + QStringLiteral("/Res/RatioButton.png"), 16, 16, kDark, kLight);
    button->SetImageNormal(NV_PictureCache::Load(file, 1.0));
    EXPECT_GT(MixedPixels(button->RenderImage(2), QRect(2, 2, 28, 28), kDark, kLight), 100);
    EXPECT_EQ(MixedPixels(button->RenderImage(1), QRect(0, 0, 16, 16), kDark, kLight), 0);
}

TEST_F(HighDpi, ASharpButtonPictureFillsTheRoomOfThePlainOne)
{
    QWidget parent;
    auto* button = new TNV_ImageButton(&parent);
    button->setGeometry(10, 10, 20, 20);
    button->SetColorNormal(0x00FFFFFF);
    const QString file = WriteSolidPng(ProgramFolder::Path() + QStringLiteral("/Res/RatioButton.png"), 16, 16, kDark);
    WriteCheckerPng(ProgramFolder::Path() + QStringLiteral("/Res/RatioButton@2x.png"), 32, 32, kDark, kLight);
    button->SetImageNormal(NV_PictureCache::Load(file, 2.0));
    const QImage image = button->RenderImage(2);
    EXPECT_EQ(MixedPixels(image, QRect(0, 0, 32, 32), kDark, kLight), 0);
    EXPECT_EQ(image.pixel(0, 0), kDark);
    EXPECT_EQ(image.pixel(1, 0), kLight);
    // Nothing beyond the 16 layout pixels of the picture.
    EXPECT_EQ(qAlpha(image.pixel(34, 34)), 0);
    QFile::remove(ProgramFolder::Path() + QStringLiteral("/Res/RatioButton@2x.png"));
}

TEST_F(HighDpi, OnAScreenOfRatioTwoTheGridDrawsTheSharpStarsOneToOne)
{
    if (NV_PictureCache::PictureRatio() < 2)
        GTEST_SKIP() << "needs a screen of pixel ratio 2 (test_controls_hidpi)";
    // The plain stars are solid; the sharp copies a pattern of single device pixels.
    WriteStarPictures();
    WriteCheckerPng(StarFile(QStringLiteral("XingSelected@2x.png")), 32, 32, kDark, kLight);
    WriteCheckerPng(StarFile(QStringLiteral("Xing@2x.png")), 32, 32, kLight, kDark);
    NV_PictureCache::Clear();
    TNV_ImageGrids grid;
    ASSERT_NO_FATAL_FAILURE(SetUpDefaultImageGrid(grid));
    auto* item = grid.AddCell();
    item->SetXingLevel(1);
    EXPECT_EQ(item->XingImage().devicePixelRatio(), 2);
    // The star row keeps the layout of 16-pixel stars.
    EXPECT_EQ(item->GetXingRect(RectLTRB(2, 4, 182, 144), true), RectLTRB(46, 124, 138, 142));
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    const QImage image = grid.grab().toImage();
    ASSERT_EQ(image.devicePixelRatio(), 2);
    const QRect filled = DeviceRect(kFirstStar, 2);
    EXPECT_EQ(MixedPixels(image, filled, kDark, kLight), 0);
    EXPECT_EQ(image.pixel(filled.topLeft()), kDark);
    const QRect empty = DeviceRect(kFirstStar.translated(19, 0), 2);
    EXPECT_EQ(MixedPixels(image, empty, kDark, kLight), 0);
    EXPECT_EQ(image.pixel(empty.topLeft()), kLight);
}

TEST_F(HighDpi, OnAScreenOfRatioTwoButtonsLoadTheSharpPicture)
{
    if (NV_PictureCache::PictureRatio() < 2)
        GTEST_SKIP() << "needs a screen of pixel ratio 2 (test_controls_hidpi)";
    const QString file = WriteSolidPng(ProgramFolder::Path() + QStringLiteral("/Res/RatioButton.png"), 16, 16, kDark);
    WriteCheckerPng(ProgramFolder::Path() + QStringLiteral("/Res/RatioButton@2x.png"), 32, 32, kDark, kLight);
    QWidget parent;
    parent.resize(60, 60);
    auto* button = new TNV_ImageButton(&parent);
    button->setGeometry(10, 10, 16, 16);
    button->SetImageNormal(NV_PictureCache::Load(file));
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    const QImage image = button->grab().toImage();
    EXPECT_EQ(MixedPixels(image, QRect(0, 0, 32, 32), kDark, kLight), 0);
    EXPECT_EQ(image.pixel(0, 0), kDark);
    EXPECT_EQ(image.pixel(1, 0), kLight);
    QFile::remove(ProgramFolder::Path() + QStringLiteral("/Res/RatioButton@2x.png"));
}

} // namespace
