// The about box: its texts and places, and which address each control opens.
#include "windows/UrlRecorder.h"
#include "windows/frmAbout.h"

#include "controls/NV_ImageButton.h"

#include <QDir>
#include <QLabel>
#include <QTest>
#include <QUrl>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// Members are destroyed in reverse order, so the dialog goes before the recorder.
class AboutBoxTest : public testing::Test
{
protected:
    // ASSERT_TRUE inside a helper ends only this helper; waiting for exposure lets the geometry
    // checks and the grab see the final layout.
    void Show(const TAboutLinks& links)
    {
        dialog = std::make_unique<TfrmAbout>(nullptr, links);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }
    // The point comes from the control's geometry, which is relative to its parent, so it lands
    // right only for controls placed directly on the dialog.
    void Click(const QWidget* control) const
    {
        QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, {}, control->geometry().center());
    }
    UrlRecorder recorder;
    std::unique_ptr<TfrmAbout> dialog;
};

TEST_F(AboutBoxTest, TitleTextsAndPlaces)
{
    Show({});
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Slidora V 1.0"));
    EXPECT_EQ(dialog->lblBtnCMD->text(), QStringLiteral("产品主页"));
    EXPECT_TRUE(dialog->lblBtnCMD->isVisible());
    EXPECT_FALSE(dialog->imgbtnGo->isVisible());
    EXPECT_EQ(dialog->imgbtnUpdate->Text(), QStringLiteral("在线更新"));
    EXPECT_EQ(dialog->imgbtnUpdate->geometry(), QRect(329, 217, 73, 22));
    EXPECT_EQ(dialog->imgIcon->geometry(), QRect(176, 49, 76, 76));
    EXPECT_EQ(dialog->lblLine1->geometry().topLeft(), QPoint(72, 144));
    EXPECT_EQ(dialog->lblLine2->geometry().topLeft(), QPoint(32, 167));
    // Each line is there and fits its width.
    for (const QLabel* line : {dialog->lblLine1, dialog->lblLine2}) {
        EXPECT_FALSE(line->text().isEmpty());
        EXPECT_LE(line->fontMetrics().horizontalAdvance(line->text()), line->width());
        EXPECT_EQ(line->font().pixelSize(), 13);
        EXPECT_TRUE(line->font().bold());
    }
    // The picture is drawn (a plain mark when the program has no icon).
    const QImage shot = dialog->grab().toImage();
    // (184, 100) lies inside imgIcon's rectangle (x 176 to 252, y 49 to 125), so a colour other
    // than white shows the icon area was painted.
    EXPECT_NE(shot.pixelColor(184, 100), QColor(Qt::white));
    // A screenshot is saved only when this variable names a folder.
    const QString folder = qEnvironmentVariable("SLIDORA_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        dialog->grab().save(QDir(folder).filePath(QStringLiteral("about-box.png")));
}

TEST_F(AboutBoxTest, EachControlOpensItsAddress)
{
    Show({QStringLiteral("example.org/home"), QStringLiteral("https://example.org/update"),
          QStringLiteral("example.org/picture")});
    EXPECT_TRUE(dialog->imgbtnUpdate->isEnabled());
    Click(dialog->lblBtnCMD);
    Click(dialog->imgbtnUpdate);
    Click(dialog->imgIcon);
    EXPECT_EQ(recorder.Opened,
              (QStringList{QStringLiteral("http://example.org/home"), QStringLiteral("https://example.org/update"),
                           QStringLiteral("http://example.org/picture")}));
    // None of the three clicks closes the dialog.
    EXPECT_TRUE(dialog->isVisible());
}

// With all addresses empty, clicking records nothing, and the update button starts disabled.
TEST_F(AboutBoxTest, EmptyAddressesOpenNothingAndDisableTheUpdate)
{
    Show({});
    EXPECT_FALSE(dialog->imgbtnUpdate->isEnabled());
    Click(dialog->lblBtnCMD);
    Click(dialog->imgbtnUpdate);
    Click(dialog->imgIcon);
    EXPECT_TRUE(recorder.Opened.isEmpty());
}

TEST_F(AboutBoxTest, CloseButtonEndsWithCancel)
{
    Show({});
    Click(dialog->btnWindowClose);
    EXPECT_FALSE(dialog->isVisible());
    // Closing by the window's close button hides the dialog with the cancel result.
    EXPECT_EQ(dialog->result(), TfrmDialogBase::C_ModalCancel);
}

} // namespace
