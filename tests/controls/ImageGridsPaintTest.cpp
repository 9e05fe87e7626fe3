// Thumbnail grid painting, checked at the pixels that prove it: the frame edge,
// filled and empty stars, the veil of a disabled grid, the empty-grid text, the
// slider, both pixel ratios; and the window of decoded thumbnails.
#include "controls/ControlTestSupport.h"
#include "controls/NV_ImageGrids.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// Parameterised by the device pixel ratio used for rendering.
class ImageGridsPaint : public testing::TestWithParam<qreal>
{
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(SetUpDefaultImageGrid(grid)); }
    // The pixel at logical coordinates, at the test's pixel ratio.
    QRgb At(const QImage& image, int x, int y) const
    {
        // Maps a logical point to a device pixel by flooring. At ratio 2, (4, 60) reads pixel (8,
        // 120), the top-left of its 2×2 block.
        const qreal dpr = image.devicePixelRatio();
        return image.pixel(qFloor(x * dpr), qFloor(y * dpr));
    }
    TNV_ImageGrids grid;
};

// A cell with 3 of 5 stars and a blue thumbnail. Checks the green frame on all four edges, white
// just outside it, the picture inside, and the filled and empty stars.
TEST_P(ImageGridsPaint, FrameStarsAndThumbnailOfACell)
{
    auto* item = grid.AddCell();
    item->SetXingLevel(3);
    item->SetThumbnailJpeg(SolidJpeg(160, 120, qRgb(20, 40, 200)));
    const QImage image = grid.RenderImage(GetParam());
    // Cell 0 is (2, 4, 182, 144): the frame's left edge is column 4, its right edge column 180.
    EXPECT_TRUE(NearColor(At(image, 4, 60), qRgb(0, 255, 0), 0));
    EXPECT_TRUE(NearColor(At(image, 180, 60), qRgb(0, 255, 0), 0));
    EXPECT_TRUE(NearColor(At(image, 90, 6), qRgb(0, 255, 0), 0));
    EXPECT_TRUE(NearColor(At(image, 90, 122), qRgb(0, 255, 0), 0));
    EXPECT_TRUE(NearColor(At(image, 3, 60), qRgb(255, 255, 255), 0));
    // The picture fills the frame's inside.
    EXPECT_TRUE(NearColor(At(image, 6, 8), qRgb(20, 40, 200), 12));
    EXPECT_TRUE(NearColor(At(image, 179, 121), qRgb(20, 40, 200), 12));
    // Stars at x = 46, 65, 84, 103, 122, top 124: three filled, two empty.
    for (int i = 0; i < 5; ++i) {
        const QRgb expected = i < 3 ? kFilledStarColor : kEmptyStarColor;
        // Stars are 19 apart (16 wide plus a 3-pixel gap). Adding 8 reads each star's middle
        // column.
        EXPECT_TRUE(NearColor(At(image, 46 + 19 * i + 8, 132), expected, 0)) << i;
    }
    EXPECT_TRUE(NearColor(At(image, 46 + 16 + 1, 132), qRgb(255, 255, 255), 0)); // the gap
}

TEST_P(ImageGridsPaint, SelectedFrameUsesTheSelectedLineColour)
{
    grid.AddCell()->SetSelected(true);
    const QImage image = grid.RenderImage(GetParam());
    EXPECT_TRUE(NearColor(At(image, 4, 60), qRgb(255, 0, 0), 0));
}

// The black background inside the cell area turns grey under the veil. The slider strip at x = 797
// keeps the background black.
TEST_P(ImageGridsPaint, DisabledGridIsVeiled)
{
    grid.SetColor(0x00000000);
    grid.AddCell();
    grid.setEnabled(false);
    const QImage image = grid.RenderImage(GetParam());
    EXPECT_TRUE(NearColor(At(image, 190, 146), qRgb(150, 150, 150), 2));
    // The slider strip lies outside the veil.
    EXPECT_TRUE(NearColor(At(image, 797, 300), qRgb(0, 0, 0), 0));
}

// With no cells, grey text is drawn just above the anchor and nothing below it. No slider is drawn
// either.
TEST_P(ImageGridsPaint, EmptyGridShowsTheTextAndNoSlider)
{
    const QImage image = grid.RenderImage(GetParam());
    // Anchor (393.5, 324.5): the text sits above it, centred on it.
    int grey = 0;
    for (int y = 290; y < 325; ++y) {
        for (int x = 330; x < 460; ++x) {
            if (!NearColor(At(image, x, y), qRgb(255, 255, 255), 10))
                ++grey;
        }
    }
    EXPECT_GT(grey, 100);
    int below = 0;
    for (int y = 330; y < 360; ++y) {
        for (int x = 330; x < 460; ++x) {
            if (!NearColor(At(image, x, y), qRgb(255, 255, 255), 10))
                ++below;
        }
    }
    EXPECT_EQ(below, 0);
    EXPECT_TRUE(NearColor(At(image, 797, 100), qRgb(255, 255, 255), 0));
}

// With 17 cells the grid scrolls, so the slider spans y 2..552 in its normal colour. Below it, at
// y = 600, the strip is white.
TEST_P(ImageGridsPaint, SliderIsDrawnInTheStateColour)
{
    for (int i = 0; i < 17; ++i)
        grid.AddCell();
    const QImage image = grid.RenderImage(GetParam());
    EXPECT_TRUE(NearColor(At(image, 797, 300), qRgb(0xC8, 0xC8, 0xC8), 0));
    EXPECT_TRUE(NearColor(At(image, 797, 600), qRgb(255, 255, 255), 0));
}

// Every paint test runs at ratio 1 and at ratio 2.
INSTANTIATE_TEST_SUITE_P(PixelRatios, ImageGridsPaint, testing::Values(1.0, 2.0));

// Of 2000 cells, only those near the view keep decoded pictures: five visible rows of four make
// 20. At row 1, row 0 still counts as near, giving 24. After a jump to row 400, the old pictures
// are released and 20 remain.
TEST(ImageGridsThumbnails, OnlyCellsNearTheViewKeepDecodedPictures)
{
    WriteStarPictures();
    TNV_ImageGrids grid;
    grid.SetCellType(nvgtThumbnailXing);
    ASSERT_TRUE(grid.LoadFromXML(WriteLookFile(DefaultLookBody())));
    grid.resize(800, 673);
    const QByteArray jpeg = SolidJpeg(200, 150, qRgb(200, 30, 30));
    for (int i = 0; i < 2000; ++i)
        grid.AddCell()->SetThumbnailJpeg(jpeg);
    grid.RenderImage(1);
    EXPECT_EQ(grid.DecodedThumbnailCount(), 20); // five rows of four
    EXPECT_TRUE(grid.ItemThumbXing(0)->IsThumbnailDecoded());
    EXPECT_FALSE(grid.ItemThumbXing(20)->IsThumbnailDecoded());
    grid.SetScrollY(1);
    grid.RenderImage(1);
    EXPECT_EQ(grid.DecodedThumbnailCount(), 24); // row 0 is still near
    grid.SetScrollY(400);
    const QImage image = grid.RenderImage(1);
    EXPECT_EQ(grid.DecodedThumbnailCount(), 20);
    EXPECT_FALSE(grid.ItemThumbXing(0)->IsThumbnailDecoded());
    // The cell now drawn at the top left shows its freshly decoded picture.
    EXPECT_TRUE(NearColor(image.pixel(90, 60), qRgb(200, 30, 30), 12));
}

// Starting at row 10, rows 10 to 14 are decoded on paint. Idle processing then decodes five rows
// on each side, rows 5 to 19, which is 15 rows × 4 = 60 cells, indices 20 to 79.
TEST(ImageGridsThumbnails, IdleTimeDecodesTheNextScreen)
{
    WriteStarPictures();
    TNV_ImageGrids grid;
    grid.SetCellType(nvgtThumbnailXing);
    ASSERT_TRUE(grid.LoadFromXML(WriteLookFile(DefaultLookBody())));
    grid.resize(800, 673);
    const QByteArray jpeg = SolidJpeg(200, 150, qRgb(30, 200, 30));
    for (int i = 0; i < 200; ++i)
        grid.AddCell()->SetThumbnailJpeg(jpeg);
    grid.SetScrollY(10);
    grid.RenderImage(1);
    EXPECT_EQ(grid.DecodedThumbnailCount(), 20);
    for (int turn = 0; turn < 50; ++turn)
        QCoreApplication::processEvents();
    // Rows 15 to 19 below and 5 to 9 above, nothing further.
    EXPECT_EQ(grid.DecodedThumbnailCount(), 60);
    EXPECT_TRUE(grid.ItemThumbXing(79)->IsThumbnailDecoded());
    EXPECT_TRUE(grid.ItemThumbXing(20)->IsThumbnailDecoded());
    EXPECT_FALSE(grid.ItemThumbXing(80)->IsThumbnailDecoded());
    EXPECT_FALSE(grid.ItemThumbXing(19)->IsThumbnailDecoded());
}

// Bytes that are not a picture leave the cell no longer needing a decode. The cell draws only its
// frame over a white inside.
TEST(ImageGridsThumbnails, BytesThatAreNoPictureDrawOnlyTheFrame)
{
    WriteStarPictures();
    TNV_ImageGrids grid;
    grid.SetCellType(nvgtThumbnailXing);
    ASSERT_TRUE(grid.LoadFromXML(WriteLookFile(DefaultLookBody())));
    grid.resize(800, 673);
    auto* item = grid.AddCell();
    item->SetThumbnailJpeg(QByteArray("not a jpeg"));
    const QImage image = grid.RenderImage(1);
    EXPECT_FALSE(item->NeedsDecode());
    EXPECT_TRUE(NearColor(image.pixel(90, 60), qRgb(255, 255, 255), 0));
    EXPECT_TRUE(NearColor(image.pixel(4, 60), qRgb(0, 255, 0), 0));
}

} // namespace
