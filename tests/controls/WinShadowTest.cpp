// Window shadow: placed 8 pixels right of and below its window, drawn only in
// the 8-pixel band beyond the window at the set alpha, following moves,
// resizes, hiding and closing.
#include "controls/ControlTestSupport.h"
#include "controls/NV_WinShadow.h"
#include "controls/frmShadow.h"

#include "common/ProgramFolder.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

class WinShadowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        picture = WriteSolidPng(ProgramFolder::Path() + QStringLiteral("/Res/WinShadow.png"), 64, 64, 0xFF000000);
        dialog.setWindowFlags(Qt::FramelessWindowHint);
        dialog.setGeometry(100, 100, 418, 248);
        shadow = new TNV_WinShadow(&dialog);
        shadow->SetImageFileName(picture);
        shadow->SetAlpha(80);
        shadow->DoAlphaWindow();
    }
    QString picture;
    QWidget dialog;
    TNV_WinShadow* shadow = nullptr;
};

TEST_F(WinShadowTest, ShadowFollowsTheWindowAndShowsOnlyTheBand)
{
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    TfrmShadow* win = shadow->Win();
    ASSERT_NE(win, nullptr);
    EXPECT_TRUE(win->isVisible());
    EXPECT_EQ(win->geometry(), QRect(108, 108, 418, 248));
    const QImage& image = win->ShadowImage();
    ASSERT_EQ(image.size(), QSize(418, 248));
    EXPECT_EQ(qAlpha(image.pixel(100, 100)), 0);
    EXPECT_EQ(qAlpha(image.pixel(409, 239)), 0);
    EXPECT_NEAR(qAlpha(image.pixel(410, 100)), 80, 1);
    EXPECT_NEAR(qAlpha(image.pixel(417, 100)), 80, 1);
    EXPECT_NEAR(qAlpha(image.pixel(100, 240)), 80, 1);
    dialog.move(150, 120);
    EXPECT_EQ(win->geometry().topLeft(), QPoint(158, 128));
    dialog.resize(300, 200);
    EXPECT_EQ(win->geometry(), QRect(158, 128, 300, 200));
    EXPECT_EQ(win->ShadowImage().size(), QSize(300, 200));
    dialog.hide();
    EXPECT_FALSE(win->isVisible());
}

// Without a compositing manager a translucent window shows black where it should be
// see-through; shaped to its band, the shadow window never covers the dialog.
TEST_F(WinShadowTest, ShadowWindowIsShapedToItsBandAndFollowsResizes)
{
    TfrmShadow* win = shadow->Win();
    ASSERT_NE(win, nullptr);
    auto expectBand = [&](const QSize& size) {
        const QRegion mask = win->mask();
        EXPECT_EQ(mask, TfrmShadow::BandRegion(size));
        EXPECT_EQ(mask.boundingRect(), QRect(QPoint(0, 0), size));
        // Every pixel under the dialog is outside the shape; the 8-pixel band is inside.
        const QRegion underDialog(0, 0, size.width() - 8, size.height() - 8);
        EXPECT_TRUE(mask.intersected(underDialog).isEmpty());
        EXPECT_EQ(mask + underDialog, QRegion(QRect(QPoint(0, 0), size)));
        EXPECT_TRUE(mask.contains(QPoint(size.width() - 8, 0)));
        EXPECT_TRUE(mask.contains(QPoint(0, size.height() - 8)));
        EXPECT_FALSE(mask.contains(QPoint(size.width() - 9, size.height() - 9)));
    };
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    expectBand(QSize(418, 248));
    dialog.resize(300, 200);
    expectBand(QSize(300, 200));
    // The band still carries the shadow at the set alpha.
    EXPECT_NEAR(qAlpha(win->ShadowImage().pixel(295, 100)), 80, 1);
}

TEST_F(WinShadowTest, MissingPictureDrawsAnInvisibleShadow)
{
    shadow->SetImageFileName(QStringLiteral("/nonexistent/WinShadow.png"));
    shadow->DoAlphaWindow();
    const QImage& image = shadow->Win()->ShadowImage();
    EXPECT_EQ(qAlpha(image.pixel(image.width() - 1, image.height() - 1)), 0);
}

TEST_F(WinShadowTest, ClosingTheWindowEndsTheShadow)
{
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.close();
    EXPECT_EQ(shadow->Win(), nullptr);
}

} // namespace
