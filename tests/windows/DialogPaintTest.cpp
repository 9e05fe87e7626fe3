// The frame's painting: surface, band, frame line, hint box and its variants, and
// texts that keep their pixel size when the desktop asks for larger fonts.
#include "windows/frmDialogBase.h"

#include "controls/NV_ImageButton.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr QRgb kFrame = qRgb(0xEA, 0x4F, 0x1B);
constexpr QRgb kWhite = qRgb(0xFF, 0xFF, 0xFF);

constexpr TDialogStepRow kRows[] = {
    {0, TDialogStepKind::Ready, false, u"系统将清理选中素材", u"清理后可在回收站中找回", u"打开回收站", true,
     u"开始清理"},
};

class PaintedDialog : public TfrmDialogBase
{
public:
    explicit PaintedDialog(TDialogPaintVariant variant) : TfrmDialogBase(nullptr, QStringLiteral("清理素材"), variant)
    {
        SetSteps({kRows});
    }
};

QImage Grab(TDialogPaintVariant variant)
{
    PaintedDialog dialog(variant);
    return dialog.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Whether some pixel of the row range, across the box's inner width, is the frame colour.
bool HasFrameColour(const QImage& image, int top, int bottom)
{
    for (int y = top; y < bottom; ++y)
        for (int x = 40; x < 378; ++x)
            if (image.pixel(x, y) == kFrame)
                return true;
    return false;
}

TEST(DialogPaint, SurfaceBandFrameAndHintBox)
{
    const QImage image = Grab(TDialogPaintVariant::Full);
    ASSERT_EQ(image.size(), QSize(418, 248));
    EXPECT_EQ(image.pixel(200, 40), kWhite);
    EXPECT_EQ(image.pixel(0, 100), kFrame);   // frame line, left
    EXPECT_EQ(image.pixel(417, 100), kFrame); // frame line, right
    EXPECT_EQ(image.pixel(200, 0), kFrame);   // frame line, top
    EXPECT_EQ(image.pixel(200, 207), kWhite); // the band is the last 40 rows
    EXPECT_EQ(image.pixel(200, 208), kFrame);
    EXPECT_EQ(image.pixel(20, 124), kFrame); // the hint box's left side, 6 px wide
    EXPECT_EQ(image.pixel(17, 124), kFrame);
    EXPECT_EQ(image.pixel(24, 124), kWhite);
    EXPECT_TRUE(HasFrameColour(image, 80, 119));  // the first line above the centre
    EXPECT_TRUE(HasFrameColour(image, 129, 145)); // the second below
}

TEST(DialogPaint, TextsKeepTheirPixelSizeWhateverTheFontDpi)
{
    // The caption is 21 px high from row 12; one sized in points would reach row 44 at
    // 144 dpi (the second run of this program).
    const QImage image = Grab(TDialogPaintVariant::Full);
    int lowestInk = 0;
    for (int y = 2; y < 56; ++y)
        for (int x = 15; x < 200; ++x)
            if (image.pixel(x, y) != kWhite)
                lowestInk = y;
    EXPECT_LE(lowestInk, 12 + 21 + 4);
    PaintedDialog dialog(TDialogPaintVariant::Full);
    EXPECT_LE(dialog.lblBtnCMD->height(), 248 - 215);
}

TEST(DialogPaint, DarkDesktopPaletteKeepsTheLook)
{
    const QPalette original = QApplication::palette();
    QPalette dark(QColor(0x20, 0x20, 0x20), QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Text, Qt::white);
    QApplication::setPalette(dark);
    PaintedDialog dialog(TDialogPaintVariant::Full);
    const QImage image = dialog.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QApplication::setPalette(original);
    EXPECT_EQ(image.pixel(200, 40), kWhite);
    EXPECT_EQ(dialog.lblBtnCMD->palette().color(QPalette::WindowText), QColor(0xF3, 0xF3, 0xF3));
    EXPECT_EQ(dialog.lblBtnCMD->palette().color(QPalette::Window), QColor(0xE9, 0x4E, 0x17));
    EXPECT_TRUE(HasFrameColour(image, 80, 119));
}

TEST(DialogPaint, PlainAndBusyBoxVariantsDrawNoBoxAtRest)
{
    for (const TDialogPaintVariant variant : {TDialogPaintVariant::Plain, TDialogPaintVariant::BusyBox}) {
        const QImage image = Grab(variant);
        EXPECT_EQ(image.pixel(20, 124), kWhite);
        EXPECT_FALSE(HasFrameColour(image, 70, 180));
    }
}

TEST(DialogPaint, LinkAndButtonSitOnTheBand)
{
    PaintedDialog dialog(TDialogPaintVariant::Full);
    EXPECT_EQ(dialog.lblBtnCMD->pos(), QPoint(16, 215));
    EXPECT_EQ(dialog.lblBtnCMD->font().pixelSize(), 14);
    EXPECT_EQ(dialog.imgbtnGo->geometry(), QRect(330, 217, 73, 22));
    EXPECT_EQ(dialog.btnWindowClose->geometry(), QRect(400, 6, 16, 16));
    // The layout is in pixels; a larger desktop font size must not grow the texts past it.
    EXPECT_LE(dialog.lblBtnCMD->height(), 248 - 215);
    const QString folder = qEnvironmentVariable("SLIDORA_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        dialog.grab().save(QDir(folder).filePath(QStringLiteral("dialog-frame.png")));
}

} // namespace
