// Image button: the look per state, selection, disabled look, rounded colour
// tile, wrapped text, auto-size against an anchor and drawing over the parent.
#include "controls/ControlTestSupport.h"
#include "controls/MouseEventRecorder.h"
#include "controls/NV_ImageButton.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Fixture: a 57×57 button at (20, 20) in a 300×200 parent, grey when normal or disabled, with
// separate hover and press colours and 5% rounded corners. The parent is shown so that real mouse
// moves reach the button.
class ImageButtonTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The parent is large enough that (200, 150) lies well outside the button. The tests use
        // that point to move the pointer away.
        parent.resize(300, 200);
        button = new TNV_ImageButton(&parent);
        // At 57 pixels wide, pixel 28 of the top row is the middle of the top edge, which stays
        // opaque. Pixel (0, 0) falls in the rounded-off corner.
        button->setGeometry(20, 20, 57, 57);
        // Colours are given with red in the low byte. For example, 0x00174EE9 is drawn as
        // qRgb(0xE9, 0x4E, 0x17), as the hover test checks; the grey 0x00AFAFAF reads the same
        // either way.
        button->SetColorNormal(0x00AFAFAF);
        button->SetColorDisabled(0x00AFAFAF);
        button->SetColorEnter(0x00174EE9);
        button->SetColorDown(0x00102030);
        button->SetPercentageRounded(5);
        parent.show();
        // If the window never appears, the fatal assertion stops the test, so hover and pixel
        // checks never run against a window that is not mapped.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    }
    // Renders the button to an image and returns its middle pixel. The rounding never reaches that
    // pixel, so it always shows the fill colour of the current look.
    QRgb Centre() const
    {
        const QImage image = button->RenderImage(1);
        return image.pixel(image.width() / 2, image.height() / 2);
    }

    QWidget parent;
    TNV_ImageButton* button = nullptr;
};

// Checks the grey tile's rounded corner against its opaque top edge, then moves the pointer in and
// out to see the tile switch to the Enter colour and back.
TEST_F(ImageButtonTest, GreyRoundedTileTurnsToTheEnterColourOnHover)
{
    EXPECT_EQ(Centre(), qRgb(0xAF, 0xAF, 0xAF));
    const QImage image = button->RenderImage(1);
    EXPECT_LT(qAlpha(image.pixel(0, 0)), 255); // the corner is rounded off
    EXPECT_EQ(qAlpha(image.pixel(28, 0)), 255);
    // Parent point (40, 40) is inside the button, which covers 20 to 76 on both axes.
    QTest::mouseMove(&parent, QPoint(40, 40));
    EXPECT_EQ(button->ButtonState(), nvbsEnter);
    EXPECT_EQ(Centre(), qRgb(0xE9, 0x4E, 0x17));
    QTest::mouseMove(&parent, QPoint(200, 150));
    EXPECT_EQ(button->ButtonState(), nvbsNormal);
    EXPECT_EQ(Centre(), qRgb(0xAF, 0xAF, 0xAF));
}

// Shows that ButtonState follows the mouse, while LookState is what gets drawn. A selected button
// at rest looks like Enter, and pressing it still shows Down.
TEST_F(ImageButtonTest, SelectedButtonAtRestLooksHovered)
{
    button->SetIsSelected(true);
    EXPECT_EQ(button->LookState(), nvbsEnter);
    QSignalSpy clicks(button, &TNV_ImageButton::Click);
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(button->LookState(), nvbsDown);
    // The Down colour 0x00102030 comes out as qRgb(0x30, 0x20, 0x10) because the colour bytes are
    // reversed.
    EXPECT_EQ(Centre(), qRgb(0x30, 0x20, 0x10));
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(button->LookState(), nvbsEnter);
    // One press and release inside the button emits Click exactly once.
    EXPECT_EQ(clicks.count(), 1);
    QTest::mouseMove(&parent, QPoint(40, 40));
    QTest::mouseMove(&parent, QPoint(200, 150));
    EXPECT_EQ(button->ButtonState(), nvbsNormal);
    // After the pointer leaves, the state is Normal again, but selection keeps the Enter look.
    EXPECT_EQ(button->LookState(), nvbsEnter);
}

// Through the window, as the platform delivers it: press, release, then a press that Qt
// turns into a double-click, then release. An owner that starts its operation on Click
// starts it once.
TEST_F(ImageButtonTest, ADoubleClickIsOneClickAndOneDoubleClick)
{
    // Records the types of mouse events the button actually receives, so the test can assert the
    // sequence Qt delivered.
    const auto* seen = new MouseEventRecorder(button);
    QSignalSpy doubleClicks(button, &TNV_ImageButton::DblClick);
    int operationsStarted = 0;
    // Each Click counts as one operation an owner would start. The count proves that the
    // double-click's second press does not start a second one.
    QObject::connect(button, &TNV_ImageButton::Click, button, [&operationsStarted] { ++operationsStarted; });
    const QPoint inside(30, 30); // window coordinates; the button lies at 20, 20
    // Sending through the window lets Qt turn the second press into MouseButtonDblClick, as a real
    // platform would. The recorder check below confirms that.
    QTest::mouseDClick(parent.windowHandle(), Qt::LeftButton, Qt::NoModifier, inside);
    EXPECT_EQ(seen->Types(), (std::vector<QEvent::Type>{QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                                        QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}));
    EXPECT_EQ(operationsStarted, 1);
    EXPECT_EQ(doubleClicks.count(), 1);
    // The pointer is still over the button after the sequence, so the state returns to Enter
    // rather than Normal.
    EXPECT_EQ(button->ButtonState(), nvbsEnter);
    // The next single click is a click again.
    QTest::mouseClick(parent.windowHandle(), Qt::LeftButton, Qt::NoModifier, inside);
    // A later plain click adds exactly one more Click and no DblClick, so the double-click left no
    // pending state behind.
    EXPECT_EQ(operationsStarted, 2);
    EXPECT_EQ(doubleClicks.count(), 1);
}

// The button is both selected and held down before being disabled. The disabled colour must still
// win over both.
TEST_F(ImageButtonTest, DisabledLookWinsOverStateAndSelection)
{
    button->SetColorDisabled(0x00303030);
    button->SetIsSelected(true);
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    button->setEnabled(false);
    EXPECT_EQ(button->LookState(), nvbsDisabled);
    EXPECT_EQ(Centre(), qRgb(0x30, 0x30, 0x30));
}

// Per-state pictures are filled with ARGB values that are compared directly. A state without a
// picture falls back to that state's colour tile.
TEST_F(ImageButtonTest, StatePicturesReplaceTheColourTile)
{
    QImage normal(16, 16, QImage::Format_ARGB32);
    normal.fill(0xFF00AA00);
    QImage down(16, 16, QImage::Format_ARGB32);
    down.fill(0xFF0000AA);
    // The geometry matches the 16×16 pictures, so pixel (8, 8) lies inside the picture.
    button->setGeometry(20, 20, 16, 16);
    button->SetImageNormal(normal);
    button->SetImageDown(down);
    EXPECT_EQ(button->RenderImage(1).pixel(8, 8), 0xFF00AA00u);
    // Drives the press and release through the button's own handlers instead of real mouse events.
    button->DoMouseLButtonDownEvent();
    EXPECT_EQ(button->RenderImage(1).pixel(8, 8), 0xFF0000AAu);
    // No Enter picture: the Enter colour is drawn instead.
    button->DoMouseLButtonUpEvent();
    // After the release the look is Enter. The opaque Enter colour 0xFFE94E17 is expected here.
    EXPECT_EQ(button->RenderImage(1).pixel(8, 8), qRgb(0xE9, 0x4E, 0x17));
}

// A 120×120 white tile with black 15-pixel text and no top margin. The text must wrap onto several
// lines, starting at the very top.
TEST_F(ImageButtonTest, WrappedTextStartsAtTheTopMarginOnSeveralLines)
{
    button->setGeometry(20, 20, 120, 120);
    TNV_ButtonFont font;
    font.Font = QFont(QStringLiteral("WenQuanYi Micro Hei"));
    font.Font.setPixelSize(15);
    font.Color = 0x00000000;
    button->SetFontAll(font);
    button->SetColorNormal(0x00FFFFFF);
    button->SetWordwrap(true);
    button->SetTextMarginTop(0);
    button->SetText(QStringLiteral("请在此键入标签（最多20字）"));
    const QImage image = button->RenderImage(1);
    // Counts opaque dark pixels, not rows, in the rows from ≤ y < to, across the whole width.
    auto darkRows = [&](int from, int to) {
        int n = 0;
        for (int y = from; y < to; ++y) {
            for (int x = 0; x < image.width(); ++x)
                n += qAlpha(image.pixel(x, y)) == 255 && qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        }
        return n;
    };
    // The line height is measured with the same font the button was given, so the bands below line
    // up with the drawn lines.
    const int lineH = QFontMetrics(font.Font).height();
    EXPECT_GT(darkRows(0, lineH), 10);
    EXPECT_GT(darkRows(lineH, 2 * lineH), 10);
    // Nothing is drawn from the fourth line band down to the bottom edge at 120. The text stays at
    // the top instead of being centred vertically.
    EXPECT_EQ(darkRows(4 * lineH, 120), 0);
}

// The geometry (100, 10, 50, 20) puts the right edge at 149. With a right anchor, auto width must
// shrink or grow leftward, so that right edge stays where it is.
TEST_F(ImageButtonTest, AutoWidthKeepsTheRightEdgeWhenAnchoredRight)
{
    button->setGeometry(100, 10, 50, 20);
    button->SetAnchors(Qt::RightEdge);
    button->SetAutoSizeTextWidth(true);
    button->SetText(QStringLiteral("全部素材 123456"));
    // The width must equal the text's horizontal advance in the normal font exactly, with no
    // padding added.
    const int w = QFontMetrics(button->FontNormal().Font).horizontalAdvance(QStringLiteral("全部素材 123456"));
    EXPECT_EQ(button->geometry().right(), 149);
    // Together with right() == 149, this means the left edge is now 150 − w.
    EXPECT_EQ(button->width(), w);
    button->SetAnchors({});
    button->SetText(QStringLiteral("全部素材"));
    // Once the anchor is removed, a shorter text keeps the left edge where the first resize put
    // it, 150 − w. The width changes on the right instead.
    EXPECT_EQ(button->geometry().left(), 150 - w);
}

// A transparent button over a red parent must leave the parent's red showing and draw only its
// white text.
TEST_F(ImageButtonTest, TransparentButtonDrawsOnlyTextOverTheParent)
{
    parent.setAutoFillBackground(true);
    QPalette palette = parent.palette();
    palette.setColor(QPalette::Window, QColor(200, 0, 0));
    parent.setPalette(palette);
    button->setGeometry(20, 20, 100, 40);
    TNV_ButtonFont font;
    font.Font.setPixelSize(20);
    font.Color = 0x00FFFFFF;
    button->SetFontAll(font);
    button->SetTransparent(true);
    button->SetText(QStringLiteral("导入"));
    // grab() renders the parent together with its children, so the button appears over the
    // parent's red fill.
    const QImage shot = parent.grab().toImage();
    // Pixel (21, 21) is inside the button but away from the text. It stays the parent's red, so no
    // tile was drawn.
    EXPECT_EQ(shot.pixel(21, 21), qRgb(200, 0, 0));
    int white = 0;
    for (int y = 20; y < 60; ++y) {
        for (int x = 20; x < 120; ++x)
            white += NearColor(shot.pixel(x, y), qRgb(255, 255, 255), 40) ? 1 : 0;
    }
    EXPECT_GT(white, 10);
}

} // namespace
