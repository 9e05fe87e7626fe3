// Drawing helpers: picture rows, centred and stretched pictures, text boxes.
#include "controls/ControlTestSupport.h"
#include "controls/NV_GdiPlus_Function.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

// An opaque white background lets every test tell untouched pixels (0xFFFFFFFF) from drawn ones.
QImage Canvas()
{
    QImage canvas(240, 120, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    return canvas;
}

QImage Solid(int w, int h, QRgb color)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

TEST(GdiPlusFunction, RowOfPicturesCentredOnThePoint)
{
    const QRgb colors[5] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF};
    QList<QImage> images;
    for (const QRgb c : colors)
        images.append(Solid(16, 16, c));
    QImage canvas = Canvas();
    QPainter painter(&canvas);
    ASSERT_TRUE(
        TNV_GdiPlus_Function::DrawImageList(&painter, images, QPointF(100, 50), QRectF(), 3, -1000, true, false));
    painter.end();
    // Worked example: five 16-pixel images with gaps of 3 span 5 * 16 + 4 * 3 = 92. Centred on x
    // 100, that gives a first left edge of 54, and each next one is 19 further. The top edge sits
    // at y 50, so (left, 49) stays white.
    const int lefts[5] = {54, 73, 92, 111, 130};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(canvas.pixel(lefts[i], 50), colors[i]) << i;
        EXPECT_EQ(canvas.pixel(lefts[i] + 15, 65), colors[i]) << i;
        EXPECT_EQ(canvas.pixel(lefts[i] - 1, 50), 0xFFFFFFFFu) << i;
        EXPECT_EQ(canvas.pixel(lefts[i], 49), 0xFFFFFFFFu) << i;
    }
}

TEST(GdiPlusFunction, ColumnOfPicturesWhenOnlyYAdvances)
{
    // With an x gap of -1000 and a y gap of 2, the second 10-pixel image starts at 20 + 10 + 2 =
    // 32, leaving row 31 white.
    QList<QImage> images{Solid(10, 10, 0xFFFF0000), Solid(10, 10, 0xFF0000FF)};
    QImage canvas = Canvas();
    QPainter painter(&canvas);
    ASSERT_TRUE(
        TNV_GdiPlus_Function::DrawImageList(&painter, images, QPointF(20, 20), QRectF(), -1000, 2, false, false));
    painter.end();
    EXPECT_EQ(canvas.pixel(20, 20), 0xFFFF0000u);
    EXPECT_EQ(canvas.pixel(20, 31), 0xFFFFFFFFu);
    EXPECT_EQ(canvas.pixel(20, 32), 0xFF0000FFu);
}

TEST(GdiPlusFunction, PictureCentredAtItsSizeOrStretched)
{
    const QImage picture = Solid(40, 30, 0xFF102030);
    QImage canvas = Canvas();
    {
        QPainter painter(&canvas);
        // Unstretched, the 40 x 30 picture is centred in 100 x 100 and covers x 30..69 and y
        // 35..64. Stretched, it then fills 0..99 on both axes.
        ASSERT_TRUE(TNV_GdiPlus_Function::DrawImage(&painter, picture, QRectF(0, 0, 100, 100), false, true));
    }
    EXPECT_EQ(canvas.pixel(30, 35), 0xFF102030u);
    EXPECT_EQ(canvas.pixel(69, 64), 0xFF102030u);
    EXPECT_EQ(canvas.pixel(29, 35), 0xFFFFFFFFu);
    EXPECT_EQ(canvas.pixel(70, 64), 0xFFFFFFFFu);
    {
        QPainter painter(&canvas);
        ASSERT_TRUE(TNV_GdiPlus_Function::DrawImage(&painter, picture, QRectF(0, 0, 100, 100), true, true));
    }
    EXPECT_EQ(canvas.pixel(0, 0), 0xFF102030u);
    EXPECT_EQ(canvas.pixel(99, 99), 0xFF102030u);
    EXPECT_EQ(canvas.pixel(100, 100), 0xFFFFFFFFu);
}

TEST(GdiPlusFunction, FailuresReportFalse)
{
    QImage canvas = Canvas();
    QPainter painter(&canvas);
    // An empty list, a missing file and a null painter each report false instead of drawing.
    EXPECT_FALSE(
        TNV_GdiPlus_Function::DrawImageList(&painter, QList<QImage>(), QPointF(), QRectF(), 0, 0, false, false));
    EXPECT_FALSE(TNV_GdiPlus_Function::DrawImage(&painter, QStringLiteral("/nonexistent.png"), QRectF(0, 0, 5, 5),
                                                 false, false));
    EXPECT_FALSE(TNV_GdiPlus_Function::DrawImage(nullptr, QImage(), QRectF(0, 0, 5, 5), false, false));
    EXPECT_FALSE(TNV_GdiPlus_Function::DrawLine_Text(nullptr, QPointF(), QStringLiteral("x"), 0, 0, 9, 0xFF000000, 0,
                                                     QStringLiteral("Sans")));
}

TEST(GdiPlusFunction, TextIsLaidOutAgainstItsPoint)
{
    QImage canvas = Canvas();
    QPainter painter(&canvas);
    QRectF box;
    // The box is the text's measured extent. Centre and far alignment put its horizontal centre at
    // x 120 and its bottom at y 80, and five glyphs at size 18 make it wider than 90.
    ASSERT_TRUE(TNV_GdiPlus_Function::DrawLine_Try_Text(&painter, QPointF(120, 80), QStringLiteral("无相关素材"), &box,
                                                        nvsaCenter, nvsaFar, 18, 0, QString::fromUtf16(u"微软雅黑")));
    EXPECT_NEAR(box.center().x(), 120, 0.01);
    EXPECT_NEAR(box.bottom(), 80, 0.01);
    EXPECT_GT(box.width(), 5 * 18);
    ASSERT_TRUE(TNV_GdiPlus_Function::DrawLine_Text(&painter, QPointF(120, 80), QStringLiteral("无相关素材"),
                                                    nvsaCenter, nvsaFar, 18, 0xFF000000, 0,
                                                    QString::fromUtf16(u"微软雅黑")));
    painter.end();
    // Counting dark pixels inside the measured box checks that the drawn text lands where it was
    // measured.
    int dark = 0;
    for (int y = qFloor(box.top()); y < qCeil(box.bottom()); ++y) {
        for (int x = qFloor(box.left()); x < qCeil(box.right()); ++x)
            dark += qGray(canvas.pixel(x, y)) < 128 ? 1 : 0;
    }
    EXPECT_GT(dark, 50);
}

} // namespace
