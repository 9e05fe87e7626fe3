// The two hints: lines, button and link per mode, the mode's reset after a hint,
// and the addresses their links open.
#include "windows/UrlRecorder.h"
#include "windows/frmCannotDoHint.h"
#include "windows/frmGridNoSelected.h"

#include "controls/NV_ImageButton.h"

#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Sends a left click to the dialog's window handle at the centre of the control's geometry. That
// geometry is in the coordinates of the control's parent, and it is used here as a point in the
// window.
void Click(const TfrmDialogBase& dialog, const QWidget* control)
{
    QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, {}, control->geometry().center());
}

// One row of the parameterised hint test: the mode handed to the dialog, the two lines it must
// show for it, and whether the help link is visible. The name becomes the test's suffix.
struct ModeCase
{
    const char* name;
    TNoSelectedMode mode;
    const char16_t* line1;
    const char16_t* line2;
    bool link;
};

class SelectionHintTest : public testing::TestWithParam<ModeCase>
{
};

TEST_P(SelectionHintTest, LinesButtonAndLinkOfTheMode)
{
    const ModeCase& c = GetParam();
    TfrmGridNoSelected dialog(nullptr, c.mode, QStringLiteral("example.org/help"));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("操作提示"));
    EXPECT_EQ(dialog.Line1(), QString::fromUtf16(c.line1));
    EXPECT_EQ(dialog.Line2(), QString::fromUtf16(c.line2));
    EXPECT_TRUE(dialog.imgbtnGo->isVisible());
    EXPECT_EQ(dialog.imgbtnGo->Text(), QStringLiteral("确定"));
    EXPECT_EQ(dialog.imgbtnGo->geometry(), QRect(329, 217, 73, 22));
    EXPECT_EQ(dialog.lblBtnCMD->isVisible(), c.link);
    if (c.link) {
        EXPECT_EQ(dialog.lblBtnCMD->text(), QStringLiteral("操作技巧指导"));
        // Created just before the click, so what it records belongs to this click alone.
        UrlRecorder recorder;
        Click(dialog, dialog.lblBtnCMD);
        EXPECT_EQ(recorder.Opened, QStringList{QStringLiteral("http://example.org/help")});
    }
    // Go hides the dialog and leaves C_ModalOK as its result, whichever mode it showed.
    Click(dialog, dialog.imgbtnGo);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), TfrmDialogBase::C_ModalOK);
}

// Only the no-selection row expects the link. The last argument names each instance after its row,
// so the names must stay unique and usable as test names.
INSTANTIATE_TEST_SUITE_P(
    Modes, SelectionHintTest,
    testing::Values(ModeCase{"NoSelect", nsmNoSelect, C_Hint_Line1_NoSelect, C_Hint_Line2_NoSelect, true},
                    ModeCase{"Max100", nsmMax100, C_Hint_Line1_Max100, C_Hint_Line2_Max100, false},
                    ModeCase{"MaxOpen10", nsmMaxOpen10, C_Hint_Line1_MaxOpen10, C_Hint_Line2_MaxOpen10, false}),
    [](const testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

// Runs the check on the open hint, then closes it with its go button.
int OpenSelectionHint(const std::function<void(TfrmGridNoSelected&)>& check)
{
    // A zero-delay single shot runs only once an event loop turns, which here is the loop
    // OpenWindow runs while the hint is open; so the check sees the live dialog and then ends it.
    QTimer::singleShot(0, [check] {
        TfrmGridNoSelected* dialog = frmGridNoSelected.data();
        if (dialog == nullptr)
            return;
        check(*dialog);
        // This result is what OpenWindow hands back to the caller.
        dialog->done(TfrmDialogBase::C_ModalOK);
    });
    return TfrmGridNoSelected::OpenWindow(nullptr);
}

TEST(SelectionHint, ModeGoesBackToNoSelectionOnceTheHintIsGone)
{
    // OpenWindow takes no mode, so the mode is set through the global beforehand.
    NoSelectedMode = nsmMax100;
    QString shown;
    EXPECT_EQ(OpenSelectionHint([&](TfrmGridNoSelected& dialog) { shown = dialog.Line1(); }),
              TfrmDialogBase::C_ModalOK);
    EXPECT_EQ(shown, QString::fromUtf16(C_Hint_Line1_Max100));
    // Once the hint has closed, the global mode is back at nsmNoSelect and the guarded pointer to
    // the hint is null.
    EXPECT_EQ(NoSelectedMode, nsmNoSelect);
    EXPECT_TRUE(frmGridNoSelected.isNull());

    // The next hint opened without a mode of its own explains the missing selection.
    bool link = false;
    // The result is not checked here; only what the second hint showed matters.
    OpenSelectionHint([&](TfrmGridNoSelected& dialog) {
        shown = dialog.Line1();
        link = dialog.lblBtnCMD->isVisible();
    });
    EXPECT_EQ(shown, QString::fromUtf16(C_Hint_Line1_NoSelect));
    EXPECT_TRUE(link);
}

TEST(CannotDoHint, ConstantLinesLinkAndNoActionButton)
{
    // An address that already carries a scheme is opened exactly as given.
    TfrmCannotDoHint dialog(nullptr, QStringLiteral("https://example.org/tidy"));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("操作提示"));
    EXPECT_EQ(dialog.Line1(), QStringLiteral("暂待整理的素材不能进行此操作"));
    EXPECT_EQ(dialog.Line2(), QStringLiteral("请先整理素材文件"));
    EXPECT_FALSE(dialog.imgbtnGo->isVisible());
    EXPECT_EQ(dialog.lblBtnCMD->text(), QStringLiteral("如何整理"));
    UrlRecorder recorder;
    Click(dialog, dialog.lblBtnCMD);
    EXPECT_EQ(recorder.Opened, QStringList{QStringLiteral("https://example.org/tidy")});
    // Leaving through the window's close button yields C_ModalCancel, unlike go.
    Click(dialog, dialog.btnWindowClose);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), TfrmDialogBase::C_ModalCancel);
}

TEST(CannotDoHint, EmptyLinkOpensNothing)
{
    // With an empty address the link is still there and clickable, but clicking it opens nothing.
    TfrmCannotDoHint dialog(nullptr, QString());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    UrlRecorder recorder;
    Click(dialog, dialog.lblBtnCMD);
    EXPECT_TRUE(recorder.Opened.isEmpty());
}

} // namespace
