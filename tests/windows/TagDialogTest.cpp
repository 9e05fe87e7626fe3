// The tag dialog from the main window's tag button: the tags shown, choosing
// them, adding and deleting tags in the packages, the refusals of the input
// box, a read-only package counted as a failure, and the tag filter.
#include "TagStarFixture.h"

#include "controls/NV_ImageButton.h"
#include "controls/NV_ImageGrids.h"
#include "controls/NV_LabelGrid.h"
#include "index/NV_DB_FieldValue_Tag.h"
#include "index/NV_DB_Mgr.h"
#include "library/NV_PPTControlCenter.h"
#include "windows/TagInputValidator.h"
#include "windows/frmGridNoSelected.h"
#include "windows/frmMainForm.h"
#include "windows/frmSelectWriteComment.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolTip>
#include <sys/stat.h>

namespace {

// Fixture for the tag dialog, opened from the main window's tag button over the fixture's library.
class TagDialogTest : public TagStarFixture
{
protected:
    // Opens the tag dialog from the toolbar and runs `act` in it.
    bool inTagDialog(const std::function<void(TfrmSelectWriteComment&)>& act)
    {
        // whileOpen waits for the tag dialog that the toolbar click opens, runs `act` in it, and
        // returns whether it appeared.
        return whileOpen<TfrmSelectWriteComment>(
            frmSelectWriteComment, [this] { click(form->Controls().btnBeiZhu); }, act);
    }
    // Types as an input method commits text (Chinese, emoji), through the box's validator.
    static void commitText(QLineEdit* edit, const QString& text)
    {
        // A commit event reaches the line edit the way an input method or a paste does, so the
        // box's validator sees the whole text at once.
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(edit, &event);
    }
    static void typeTag(TfrmSelectWriteComment& dialog, const QString& text)
    {
        // The hint button shows the input box and gives it focus; both are required before any
        // text is committed.
        clickIn(dialog, dialog.imgbtnHintInputComment);
        ASSERT_TRUE(dialog.edtCommentInput->isVisible());
        ASSERT_TRUE(dialog.edtCommentInput->hasFocus());
        commitText(dialog.edtCommentInput, text);
    }
    static void clickCell(TfrmSelectWriteComment& dialog, int index)
    {
        // Clicks the middle of a label's text rectangle in the tag grid.
        clickIn(dialog, dialog.lblgdLabelGrid, dialog.lblgdLabelGrid->Item(index)->TextRect().center());
    }
    static QStringList cellTexts(const TfrmSelectWriteComment& dialog)
    {
        // Texts in grid order; cell 0 is the "全部标签" (all tags) label.
        QStringList texts;
        for (int i = 0; i < dialog.lblgdLabelGrid->CellCount(); ++i)
            texts << dialog.lblgdLabelGrid->Item(i)->Text();
        return texts;
    }
};

// One tag text case: `name` becomes the test name suffix and `tag` is UTF-16 so that CJK and emoji
// survive unchanged.
struct TagCase
{
    const char* name;
    const char16_t* tag;
};

// Runs the add-and-delete test once for each TagCase.
class TagTextTest : public TagDialogTest, public testing::WithParamInterface<TagCase>
{
};

} // namespace

TEST_P(TagTextTest, AddedToTheSelectedPackagesAndShownThenDeleted)
{
    // The tag is added to the selected clips 3 and 4, shown in the grid, then deleted again; clip
    // 5 must keep its tags throughout.
    const QString tag = QString::fromUtf16(GetParam().tag);
    openView(0);
    selectCells({3, 4});
    const QStringList files = filesOf({3, 4});
    const QString untouched = filesOf({5}).constFirst();
    const QStringList untouchedTags = tagsOf(untouched);
    ASSERT_TRUE(inTagDialog([&](TfrmSelectWriteComment& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("标签"));
        EXPECT_EQ(dialog.imgbtnHintInputComment->Text(), QStringLiteral("请在此键入标签（最多20字）"));
        EXPECT_FALSE(dialog.imgbtnAdd->isEnabled());
        typeTag(dialog, tag);
        ASSERT_TRUE(dialog.imgbtnAdd->isEnabled());
        // The click on "添加" must not cost the typed text its focus first.
        clickIn(dialog, dialog.imgbtnAdd);
        // While writing, the command label shows the "adding" message until waitWorkDone sees the
        // work end.
        EXPECT_EQ(dialog.lblBtnCMD->text(), QStringLiteral("正在添加，请稍候..."));
        ASSERT_TRUE(waitWorkDone(dialog));
        // Step 0 after a run means every package was written; the read-only test below shows step
        // 2 when one fails.
        EXPECT_EQ(dialog.StepIndex(), 0) << "everything written: back to the tags";
        EXPECT_TRUE(dialog.lblgdLabelGrid->isVisible());
        EXPECT_TRUE(cellTexts(dialog).contains(tag));
        clickIn(dialog, dialog.btnWindowClose);
    }));
    for (const QString& file : files) {
        EXPECT_TRUE(tagsOf(file).contains(tag)) << file.toStdString();
        EXPECT_TRUE(storedRow(file)->COMMENT.contains(tag));
    }
    EXPECT_EQ(tagsOf(untouched), untouchedTags);

    // Deleting it again: the tag's label chosen, then "删除".
    waitListed();
    selectCells(rowsOf(files));
    ASSERT_TRUE(inTagDialog([&](TfrmSelectWriteComment& dialog) {
        const int cell = cellTexts(dialog).indexOf(tag);
        // Greater than 0, because cell 0 is the all-tags label and never a tag of its own.
        ASSERT_GT(cell, 0);
        clickCell(dialog, cell);
        ASSERT_TRUE(dialog.imgbtnDelete->isEnabled());
        clickIn(dialog, dialog.imgbtnDelete);
        ASSERT_TRUE(waitWorkDone(dialog));
        EXPECT_FALSE(cellTexts(dialog).contains(tag));
        clickIn(dialog, dialog.btnWindowClose);
    }));
    for (const QString& file : files) {
        EXPECT_FALSE(tagsOf(file).contains(tag));
        EXPECT_FALSE(storedRow(file)->COMMENT.contains(tag));
    }
}

// TwentyCjk is exactly the 20-character limit; NineteenAndEmoji passes because the emoji counts as
// one character though it takes two UTF-16 units.
INSTANTIATE_TEST_SUITE_P(Texts, TagTextTest,
                         testing::Values(TagCase{"Quotes", u"say \"hi\" & 'yo' <b>"}, TagCase{"Chinese", u"重要素材"},
                                         TagCase{"Emoji", u"好看🎉"}, TagCase{"Spaces", u"two  words"},
                                         TagCase{"TwentyCjk", u"一二三四五六七八九十一二三四五六七八九十"},
                                         TagCase{"NineteenAndEmoji", u"abcdefghijklmnopqrs🎉"}),
                         [](const testing::TestParamInfo<TagCase>& info) { return std::string(info.param.name); });

// The separator and over-long text are refused as they are typed, and again at "添加" for text set
// without the check; the package's bytes must not change.
TEST_F(TagDialogTest, SemicolonsAndTooLongTagsAreRefusedWithThePrompt)
{
    openView(0);
    selectCells({6});
    const QString file = filesOf({6}).constFirst();
    const QByteArray before = ReadAll(file);
    ASSERT_TRUE(inTagDialog([&](TfrmSelectWriteComment& dialog) {
        const QString prompt = QString::fromUtf16(C_Comment_InputHint);
        QLineEdit* edit = dialog.edtCommentInput;
        typeTag(dialog, QStringLiteral("ab"));
        // keyClicks types ";" as a key press: the validator drops it and shows the input prompt as
        // a tooltip.
        QTest::keyClicks(edit, QStringLiteral(";"));
        EXPECT_EQ(edit->text(), QStringLiteral("ab")) << "the separator is refused as it is typed";
        EXPECT_EQ(QToolTip::text(), prompt);
        QToolTip::hideText();
        // 21 characters at once (a paste or an input method) are refused whole.
        edit->clear();
        // 21 characters in one commit are refused whole, not cut to 20.
        commitText(edit, QString(21, QChar(u'字')));
        EXPECT_TRUE(edit->text().isEmpty());
        EXPECT_EQ(QToolTip::text(), prompt);
        QToolTip::hideText();
        commitText(edit, QString(20, QChar(u'字')));
        EXPECT_EQ(edit->text(), QString(20, QChar(u'字')));
        QTest::keyClicks(edit, QStringLiteral("x"));
        EXPECT_EQ(edit->text(), QString(20, QChar(u'字'))) << "the 21st character is refused";
        // Text the box took without its check is refused at "添加".
        QToolTip::hideText();
        // setText goes around the validator, so "a;b" reaches the box; "添加" must then refuse it,
        // start no work and show the prompt.
        edit->setText(QStringLiteral("a;b"));
        EXPECT_TRUE(dialog.imgbtnAdd->isEnabled());
        EXPECT_TRUE(edit->hasFocus());
        clickIn(dialog, dialog.imgbtnAdd);
        EXPECT_FALSE(dialog.IsWorking());
        EXPECT_TRUE(waitFor([&] { return QToolTip::text() == prompt; }, 2000));
        EXPECT_TRUE(edit->isVisible()) << "the text stays to be mended";
        clickIn(dialog, dialog.btnWindowClose);
    }));
    // Nothing was written to the package.
    EXPECT_EQ(ReadAll(file), before);
}

// IsTag refuses semicolons, leading or trailing spaces, empty or blank text, tabs, the DEL control
// character and over 20 characters, with an emoji counted as one.
TEST_F(TagDialogTest, TheValidatorsRules)
{
    struct Rule
    {
        QString text;
        bool isTag;
    };
    const Rule rules[] = {
        {"a;b", false},
        {" x ", false},
        {"", false},
        {"   ", false},
        {"x\ty", false},
        {"x\u007f", false},
        {"ABC", true},
        {"abc", true},
        {QString(20, QChar(u'字')), true},
        {QString(21, QChar(u'字')), false},
        {QString(19, 'a') + QString::fromUtf8("🎉"), true},
        {QString(20, 'a') + QString::fromUtf8("🎉"), false},
    };
    for (const Rule& rule : rules)
        EXPECT_EQ(TagInputValidator::IsTag(rule.text), rule.isTag) << rule.text.toStdString();
    // Normalised trims the outer spaces that IsTag refuses.
    EXPECT_EQ(TagInputValidator::Normalised(" x "), "x");
}

// Tags are merged without regard to case and keep the first spelling seen, so row 10's "red"
// stands for row 11's "RED".
TEST_F(TagDialogTest, ChoosingLabelsFollowsTheAllTagsRules)
{
    openView(0);
    // Two clips carrying the same tags in different case show each once.
    selectCells({10, 11});
    // Sets the tags on the in-memory rows only, which is what the dialog reads.
    for (const int row : {10, 11})
        centre->DBMgr()->Items(row)->COMMENT = row == 10 ? QStringList{"red", "Blue"} : QStringList{"RED", "green"};
    ASSERT_TRUE(inTagDialog([&](TfrmSelectWriteComment& dialog) {
        EXPECT_EQ(cellTexts(dialog), (QStringList{"全部标签", "red", "Blue", "green"}));
        const TNV_LabelGrid& grid = *dialog.lblgdLabelGrid;
        // With nothing chosen yet, only the all-tags label is selected.
        EXPECT_EQ(grid.SelectItemList(), TIntegerList{0});
        clickCell(dialog, 1);
        clickCell(dialog, 2);
        // Choosing tags deselects the all-tags label, and delete is on.
        EXPECT_EQ(grid.SelectItemList(), (TIntegerList{1, 2}));
        EXPECT_TRUE(dialog.imgbtnDelete->isEnabled());
        // One of two chosen again: the other stays, with "全部标签", and delete is off.
        clickCell(dialog, 1);
        EXPECT_EQ(grid.SelectItemList(), (TIntegerList{0, 2}));
        EXPECT_FALSE(dialog.imgbtnDelete->isEnabled());
        clickCell(dialog, 3);
        // Clicking the all-tags label clears every other choice.
        clickCell(dialog, 0);
        EXPECT_EQ(grid.SelectItemList(), TIntegerList{0}) << "全部标签 alone";
        clickIn(dialog, dialog.btnWindowClose);
    }));
}

// Package files[1] is made read-only, so adding a tag writes two of three packages and reports one
// failure.
TEST_F(TagDialogTest, AReadOnlyPackageIsCountedAsAFailureAndKeepsItsTags)
{
    openView(0);
    selectCells({20, 21, 22});
    const QStringList files = filesOf({20, 21, 22});
    ::chmod(QFile::encodeName(files[1]).constData(), 0444);
    const QByteArray readOnly = ReadAll(files[1]);
    ASSERT_TRUE(inTagDialog([&](TfrmSelectWriteComment& dialog) {
        typeTag(dialog, QStringLiteral("checked"));
        clickIn(dialog, dialog.imgbtnAdd);
        ASSERT_TRUE(waitWorkDone(dialog));
        // Any failure ends on step 2 with the totals instead of returning to the tags.
        EXPECT_EQ(dialog.StepIndex(), 2);
        EXPECT_EQ(dialog.Line1(), QStringLiteral("已经完成标签添加"));
        EXPECT_EQ(dialog.Line2(), QStringLiteral("共计 3 个。成功 2 个，失败 1 个。"));
        EXPECT_FALSE(dialog.lblgdLabelGrid->isVisible());
        // The in-memory row of the failed package does not get the tag.
        EXPECT_FALSE(centre->DBMgr()->Items(21)->COMMENT.contains("checked")) << "memory shows what was written";
        // The Go button leads from the result step back to the tag grid.
        clickIn(dialog, dialog.imgbtnGo);
        EXPECT_EQ(dialog.StepIndex(), 0);
        EXPECT_TRUE(dialog.lblgdLabelGrid->isVisible());
        clickIn(dialog, dialog.btnWindowClose);
    }));
    ::chmod(QFile::encodeName(files[1]).constData(), 0644);
    // Mode restored before the comparison; the failed package's bytes are unchanged.
    EXPECT_EQ(ReadAll(files[1]), readOnly);
    EXPECT_TRUE(tagsOf(files[0]).contains("checked"));
    EXPECT_TRUE(tagsOf(files[2]).contains("checked"));
}

// With no clip selected, "添加" opens the no-selection hint dialog instead of starting work.
TEST_F(TagDialogTest, AddWithoutSelectionShowsTheSelectionHint)
{
    openView(0);
    selectCells({});
    bool hinted = false;
    ASSERT_TRUE(inTagDialog([&](TfrmSelectWriteComment& dialog) {
        typeTag(dialog, QStringLiteral("nothing"));
        // A nested whileOpen catches the hint dialog opened from inside the tag dialog and closes
        // it with OK.
        whileOpen<TfrmGridNoSelected>(
            frmGridNoSelected, [&] { clickIn(dialog, dialog.imgbtnAdd); },
            [&](TfrmGridNoSelected& hint) {
                hinted = hint.Line1() == QStringLiteral("没有选中的素材文件");
                hint.done(TfrmDialogBase::C_ModalOK);
            });
        EXPECT_FALSE(dialog.IsWorking());
        clickIn(dialog, dialog.btnWindowClose);
    }));
    EXPECT_TRUE(hinted);
}

// A tag added to clips 30 and 31 is then used as a filter, and selecting with no tag chosen drops
// that filter.
TEST_F(TagDialogTest, SelectFiltersTheViewByTheChosenTagsAndAllTagsDropsIt)
{
    openView(0);
    selectCells({30, 31});
    ASSERT_TRUE(inTagDialog([&](TfrmSelectWriteComment& dialog) {
        typeTag(dialog, QStringLiteral("Filtered Tag"));
        clickIn(dialog, dialog.imgbtnAdd);
        ASSERT_TRUE(waitWorkDone(dialog));
        clickIn(dialog, dialog.btnWindowClose);
    }));
    waitListed();
    selectCells({});
    // With no selection the dialog lists the tags of the whole view, so the new tag is there.
    ASSERT_TRUE(inTagDialog([&](TfrmSelectWriteComment& dialog) {
        // Nothing selected: the whole view's tags.
        const int cell = cellTexts(dialog).indexOf("Filtered Tag");
        ASSERT_GT(cell, 0);
        clickCell(dialog, cell);
        clickIn(dialog, dialog.imgbtnSelect);
    }));
    // Select turns filter mode on with the chosen tag as the tag filter, which leaves the two
    // tagged clips.
    EXPECT_TRUE(form->RefreshInfo().IsFilterMode());
    EXPECT_EQ(form->RefreshInfo().COMMENT(), QStringList{"Filtered Tag"});
    waitListed();
    EXPECT_EQ(form->Controls().imggridPPTGrid->CellCount(), 2);
    EXPECT_EQ(countText(), QStringLiteral("00002"));

    // Nothing chosen means all tags: Select clears the tag filter and filter mode, and the count
    // returns to the whole category.
    ASSERT_TRUE(inTagDialog([&](TfrmSelectWriteComment& dialog) { clickIn(dialog, dialog.imgbtnSelect); }));
    EXPECT_FALSE(form->RefreshInfo().IsFilterMode());
    EXPECT_TRUE(form->RefreshInfo().COMMENT().isEmpty());
    waitListed();
    EXPECT_EQ(countText(), QString::asprintf("%05d", kThemeClips));
}
