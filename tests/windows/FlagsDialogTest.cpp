// The flags dialog driven as a user would on a real library: the five axis
// pages in the label grid, pick and skip, the texts of every step, the
// packages' core properties and the index rows read back after the write,
// locked and read-only packages counted, nothing asked for, and stops.
#include "ClassifyFixture.h"

#include "common/IntegerList.h"
#include "controls/NV_ImageButton.h"
#include "controls/NV_ImageHTML.h"
#include "controls/NV_LabelGrid.h"
#include "index/NV_DB_FieldValue_Tag.h"
#include "library/NV_ClassificationUndo.h"
#include "library/NV_PPTFile_Mgr.h"
#include "platform/FileLockProbe.h"
#include "windows/frmWriteFlags.h"

#include <QFile>
#include <QLabel>
#include <QTest>
#include <sys/stat.h>

namespace {

// Level-1 index of the logic-diagram category, as in Cat::Logic.
constexpr int kLogic = 1;
// Starting keywords of each clip. They include an entry outside the configuration, which a write
// must keep.
const QString kKeywords = QString::fromUtf8("BL02-4:3标准;custom entry;XJ-三级");
const QString kSubject = QString::fromUtf8("ZT01-并列");

class FlagsDialog : public ClassifyFixture
{
protected:
    // Imports clips of the logic-diagram category and opens the dialog on all of them.
    void open(int count)
    {
        // Each clip's bytes are kept in `before` so that packagesUnchanged can tell whether a
        // write touched it.
        clips = importClips("logic", count, kLogic, ShippedCategory::Logic, kKeywords, kSubject);
        ASSERT_EQ(listFolder(kLogic), count);
        for (const QString& clip : clips)
            before << ReadAll(clip);
        dialog = std::make_unique<TfrmWriteFlags>(nullptr, *centre, kLogic, rowsOf(clips));
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }
    // releaseWrite comes first so that a write the test is holding can end before the dialog that
    // runs it is destroyed. The dialog goes before the base TearDown takes the library away.
    void TearDown() override
    {
        releaseWrite();
        dialog.reset();
        ClassifyFixture::TearDown();
    }
    // Clicks a label's text as it is drawn now.
    void clickLabel(int index)
    {
        // Cell rectangles are in the grid's content coordinates. Subtracting the top of the first
        // visible row's cell maps them to the widget. For example, with that top at 40, a text
        // centred at y 60 is clicked at y 20.
        const TNV_LabelGrid* grid = dialog->lblgdLabelGrid;
        const int offsetY = grid->Item(grid->FindStartIndexOfRow(grid->ScrollY()))->CellRect().top();
        click(*dialog, grid, grid->Item(index)->TextRect().center() - QPoint(0, offsetY));
    }
    void go() { click(*dialog, dialog->imgbtnGo); }
    void skip() { click(*dialog, dialog->lblBtnCMD); }
    void waitForEnd()
    {
        // IsWorking turns false once the write has ended, whether finished or stopped.
        ASSERT_TRUE(waitFor([this] { return !dialog->IsWorking(); }));
    }
    // True only if every clip still matches, byte for byte, what open() read.
    bool packagesUnchanged() const
    {
        for (int index = 0; index < clips.size(); ++index)
            if (ReadAll(clips[index]) != before[index])
                return false;
        return true;
    }

    QStringList clips;
    QList<QByteArray> before;
    std::unique_ptr<TfrmWriteFlags> dialog;
};

// One axis page as expected: its caption, the number of options in the grid, and the first
// option's text.
struct AxisPage
{
    const char* title;
    int options;
    const char* first;
};

// The logic-diagram category of the shipped configuration.
constexpr AxisPage kPages[] = {
    {"主题分类", 11, "并列"},    {"显示比例", 5, "16:9宽屏"}, {"色彩倾向", 9, "红色系"},
    {"背景倾向", 5, "浅色背景"}, {"动画添加", 4, "无动画"},
};

} // namespace

TEST_F(FlagsDialog, PagesWalkTheAxesAndOnlyTheChosenOnesAreWritten)
{
    open(3);
    // Page 0: pick the third theme; 1: skip; 2: confirm without a pick; 3: pick the second; 4: skip.
    const int picks[] = {2, -1, -1, 1, -1};
    const bool skips[] = {false, true, false, false, true};
    for (int page = 0; page < 5; ++page) {
        SCOPED_TRACE(page);
        const AxisPage& axis = kPages[page];
        EXPECT_EQ(dialog->StepIndex(), page);
        EXPECT_EQ(dialog->Level2Index(), page);
        EXPECT_EQ(dialog->Caption(), QString::fromUtf8(axis.title));
        const TNV_LabelGrid* grid = dialog->lblgdLabelGrid;
        EXPECT_TRUE(grid->isVisible());
        EXPECT_EQ(grid->geometry(), QRect(16, 56, 385, 137));
        EXPECT_TRUE(grid->IsSingleSelection());
        ASSERT_EQ(grid->CellCount(), axis.options);
        EXPECT_EQ(grid->Item(0)->Text(), QString::fromUtf8(axis.first));
        EXPECT_FALSE(grid->IsHasSelected());
        EXPECT_EQ(dialog->lblBtnCMD->text(), QStringLiteral("跳过，或暂不修改此分类"));
        EXPECT_TRUE(dialog->lblBtnCMD->isVisible());
        EXPECT_EQ(dialog->imgbtnGo->Text(), QStringLiteral("确定标记"));
        EXPECT_TRUE(dialog->imgbtnGo->isVisible());
        EXPECT_FALSE(dialog->imgbtnStop->isVisible());
        EXPECT_FALSE(dialog->imgHtml->isVisible());
        EXPECT_TRUE(dialog->Line1().isEmpty() && dialog->Line2().isEmpty());
        if (picks[page] >= 0) {
            clickLabel(picks[page]);
            EXPECT_EQ(grid->SelectIndex(), picks[page]);
        }
        if (skips[page])
            skip();
        else
            go();
    }
    // Leaving the last page starts the write at once, with the grid hidden.
    EXPECT_EQ(dialog->StepIndex(), TfrmWriteFlags::C_StepWorking);
    EXPECT_EQ(dialog->Caption(), QStringLiteral("标记素材"));
    EXPECT_FALSE(dialog->lblgdLabelGrid->isVisible());
    EXPECT_EQ(dialog->lblBtnCMD->text(), QStringLiteral("标记中，请稍候..."));
    EXPECT_EQ(dialog->imgbtnStop->Text(), QStringLiteral("终止标记"));
    EXPECT_TRUE(dialog->imgHtml->isVisible());
    waitForEnd();

    EXPECT_EQ(dialog->StepIndex(), TfrmWriteFlags::C_StepFinished);
    EXPECT_FALSE(dialog->StoppedForm());
    EXPECT_EQ(dialog->Line1(), QStringLiteral("已经完成素材标记"));
    EXPECT_EQ(dialog->Line2(), QStringLiteral("共计 3 个"));
    EXPECT_FALSE(dialog->lblBtnCMD->isVisible());
    EXPECT_EQ(dialog->imgbtnGo->Text(), QStringLiteral("完成标记"));
    EXPECT_EQ(dialog->Caption(), QStringLiteral("标记素材"));
    // After the write, Level2Index is back at the first axis.
    EXPECT_EQ(dialog->Level2Index(), 0);
    EXPECT_EQ(dialog->Level2SelectIndexList(), (std::array<std::int32_t, 5>{2, -1, -1, 1, -1}));
    EXPECT_EQ(dialog->WriteCount(), 3);

    // The packages: the two axes written, the star level and the package's own entry kept.
    for (const QString& clip : clips) {
        const std::array<QString, 5> texts = coreTexts(clip);
        EXPECT_EQ(texts[0], QString::fromUtf8("ZT03-循环")) << clip.toStdString();
        // The pick on page 3 (second background, BJ02) joins the kept BL02 and XJ entries. The
        // entry outside the configuration moves to the end.
        EXPECT_EQ(texts[1], QString::fromUtf8("BL02-4:3标准;BJ02-深色背景;XJ-三级;custom entry"));
        EXPECT_EQ(texts[2], ShippedCategory::Logic);
    }
    // The index, listed anew.
    ASSERT_EQ(listFolder(kLogic), 3);
    for (const QString& clip : clips) {
        const TNV_DB_FieldValue_Tag* row = rowOf(clip);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->Level2[0].Code, QStringLiteral("ZT03"));
        EXPECT_EQ(row->Level2[1].Code, QStringLiteral("BL02"));
        // No colour was picked, so the colour axis has no code in the index.
        EXPECT_TRUE(row->Level2[2].Code.isEmpty());
        EXPECT_EQ(row->Level2[3].Code, QStringLiteral("BJ02"));
        // The star level comes from the kept XJ-三级 entry.
        EXPECT_EQ(row->XingLevel, 3);
    }
    // On the finished step the go button closes the dialog with C_ModalOK.
    go();
    EXPECT_EQ(dialog->result(), TfrmDialogBase::C_ModalOK);
}

TEST_F(FlagsDialog, SkippingEveryPageWritesNothingAndReportsNoFailure)
{
    open(2);
    // Made on page 0 and then skipped, so the result is "0" written and unchanged packages.
    clickLabel(0); // a pick that the skip throws away
    for (int page = 0; page < 5; ++page)
        skip();
    waitForEnd();
    EXPECT_EQ(dialog->StepIndex(), TfrmWriteFlags::C_StepFinished);
    EXPECT_EQ(dialog->Line1(), QStringLiteral("已经完成素材标记"));
    EXPECT_EQ(dialog->Line2(), QStringLiteral("共计 0 个"));
    EXPECT_TRUE(packagesUnchanged());
}

TEST_F(FlagsDialog, ConfirmingWithNothingChosenIsRefusedAndStartsOver)
{
    open(1);
    // Enter confirms a page as the go button does, also with the label grid focused.
    QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
    EXPECT_EQ(dialog->StepIndex(), 1);
    for (int page = 1; page < 5; ++page)
        go();
    // All five pages confirmed empty means nothing to write. The dialog shows this step instead of
    // starting work.
    EXPECT_EQ(dialog->StepIndex(), TfrmWriteFlags::C_StepNothingChosen);
    EXPECT_FALSE(dialog->IsWorking());
    EXPECT_EQ(dialog->Line1(), QStringLiteral("您没有选择任何标记类别，无法标记！"));
    EXPECT_EQ(dialog->Line2(), QStringLiteral("您可以尝试重新标记"));
    EXPECT_FALSE(dialog->lblBtnCMD->isVisible());
    EXPECT_EQ(dialog->imgbtnGo->Text(), QStringLiteral("重新标记"));
    EXPECT_EQ(dialog->Caption(), QStringLiteral("标记素材"));
    EXPECT_FALSE(dialog->lblgdLabelGrid->isVisible());

    // The retry goes back to the first axis page with its 11 options.
    go();
    EXPECT_EQ(dialog->StepIndex(), 0);
    EXPECT_EQ(dialog->Caption(), QStringLiteral("主题分类"));
    EXPECT_TRUE(dialog->lblgdLabelGrid->isVisible());
    EXPECT_EQ(dialog->lblgdLabelGrid->CellCount(), 11);
    EXPECT_TRUE(packagesUnchanged());
}

TEST_F(FlagsDialog, LockedAndReadOnlyPackagesAreSkippedAndCounted)
{
    open(4);
    // An office lock file beside clip 1 marks it as in use; clip 2 is made read-only below.
    QFile lock(FileLockProbe::OfficeLockFileName(clips[1]));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.close();
    const QByteArray readOnly = QFile::encodeName(clips[2]);
    ASSERT_EQ(::chmod(readOnly.constData(), 0444), 0);

    // Skips the theme and ratio pages, picks the sixth colour on page 2, and skips the last two
    // pages.
    skip();
    skip();
    clickLabel(5); // 蓝色系
    go();
    skip();
    skip();
    waitForEnd();
    EXPECT_EQ(dialog->Line1(), QStringLiteral("已经完成素材标记"));
    EXPECT_EQ(dialog->Line2(), QStringLiteral("共计 4 个。成功 2 个，失败 2 个。"));
    EXPECT_EQ(dialog->WriteCount(), 2);
    EXPECT_EQ(ReadAll(clips[1]), before[1]);
    EXPECT_EQ(ReadAll(clips[2]), before[2]);
    for (const int written : {0, 3})
        EXPECT_EQ(coreTexts(clips[written])[1], QString::fromUtf8("BL02-4:3标准;SC06-蓝色系;XJ-三级;custom entry"));
    ASSERT_EQ(listFolder(kLogic), 4);
    // The two failed packages get no colour in the index either; only clips 0 and 3 carry SC06.
    EXPECT_TRUE(rowOf(clips[1])->Level2[2].Code.isEmpty());
    EXPECT_TRUE(rowOf(clips[2])->Level2[2].Code.isEmpty());
    EXPECT_EQ(rowOf(clips[3])->Level2[2].Code, QStringLiteral("SC06"));
    ::chmod(readOnly.constData(), 0644);
}

TEST_F(FlagsDialog, StopInTheMiddleGivesPackagesAndRowsBack)
{
    open(5);
    const std::array<QString, 5> original = coreTexts(clips[0]);
    // Holds the write of five packages after two of them, which the count below checks.
    holdWriteAfter(5, 2);
    skip();
    clickLabel(0); // 16:9宽屏
    go();
    for (int page = 2; page < 5; ++page)
        skip();
    ASSERT_TRUE(waitFor([this] { return writeHeld(); }));
    // Two packages carry the new value at this moment.
    int written = 0;
    for (const QString& clip : clips)
        written += coreTexts(clip)[1].startsWith(QStringLiteral("BL01")) ? 1 : 0;
    EXPECT_EQ(written, 2);
    pastDoubleClickTime();
    click(*dialog, dialog->imgbtnStop);
    releaseWrite();
    waitForEnd();

    EXPECT_EQ(dialog->StepIndex(), TfrmWriteFlags::C_StepFinished);
    EXPECT_TRUE(dialog->StoppedForm());
    EXPECT_EQ(dialog->Line1(), QStringLiteral("已经终止标记"));
    EXPECT_TRUE(dialog->Line2().isEmpty());
    EXPECT_EQ(dialog->imgbtnGo->Text(), QStringLiteral("完成标记"));
    // A stop undoes the packages already written: the count is 0, every clip's core texts are as
    // before, and the index rows keep BL02.
    EXPECT_EQ(dialog->WriteCount(), 0);
    for (const QString& clip : clips)
        EXPECT_EQ(coreTexts(clip), original) << clip.toStdString();
    ASSERT_EQ(listFolder(kLogic), 5);
    for (const QString& clip : clips)
        EXPECT_EQ(rowOf(clip)->Level2[1].Code, QStringLiteral("BL02")) << clip.toStdString();
}

TEST_F(FlagsDialog, StopPressedAsTheWriteStartsIsNotLost)
{
    open(3);
    // The hook holds the write before any package is touched. The stop is therefore pressed as the
    // write begins, and no clip gets the theme picked on page 0.
    dialog->SetBeforeWriteHook(holdBeforeWrite());
    clickLabel(1);
    go();
    for (int page = 1; page < 5; ++page)
        skip();
    ASSERT_TRUE(waitFor([this] { return writeHeld(); }));
    pastDoubleClickTime();
    click(*dialog, dialog->imgbtnStop);
    releaseWrite();
    waitForEnd();
    EXPECT_TRUE(dialog->StoppedForm());
    EXPECT_EQ(dialog->Line1(), QStringLiteral("已经终止标记"));
    for (const QString& clip : clips)
        EXPECT_EQ(coreTexts(clip)[0], kSubject) << clip.toStdString();
}

TEST_F(FlagsDialog, CtrlZAfterTheWriteGivesPackagesBackByteForByteAndRows)
{
    open(3);
    skip();
    clickLabel(0); // 16:9宽屏
    go();
    for (int page = 2; page < 5; ++page)
        skip();
    waitForEnd();
    ASSERT_EQ(dialog->WriteCount(), 3);
    ASSERT_FALSE(packagesUnchanged());
    ASSERT_EQ(listFolder(kLogic), 3);
    ASSERT_EQ(rowOf(clips[0])->Level2[1].Code, QStringLiteral("BL01"));
    // One undo entry per written package.
    EXPECT_EQ(mgr().ClassificationUndo()->UndoCount(), 3);

    // One Ctrl+Z undoes the whole write: every package is restored byte for byte and the rows show
    // BL02 again. Afterwards there is nothing left to undo.
    EXPECT_TRUE(undoLastWrite());
    EXPECT_TRUE(packagesUnchanged());
    ASSERT_EQ(listFolder(kLogic), 3);
    for (const QString& clip : clips)
        EXPECT_EQ(rowOf(clip)->Level2[1].Code, QStringLiteral("BL02")) << clip.toStdString();
    EXPECT_FALSE(mgr().ClassificationUndo()->CanUndo()) << "once";
}

TEST_F(FlagsDialog, AStoppedWriteLeavesNothingToTakeBack)
{
    open(3);
    const std::array<QString, 5> original = coreTexts(clips[0]);
    // Holds after the first of three packages, so the stop has one written package to give back.
    holdWriteAfter(3, 1);
    clickLabel(1);
    go();
    for (int page = 1; page < 5; ++page)
        skip();
    ASSERT_TRUE(waitFor([this] { return writeHeld(); }));
    pastDoubleClickTime();
    click(*dialog, dialog->imgbtnStop);
    releaseWrite();
    waitForEnd();
    ASSERT_TRUE(dialog->StoppedForm());
    for (const QString& clip : clips)
        EXPECT_EQ(coreTexts(clip), original) << clip.toStdString();
    // The stop gave everything back already: Ctrl+Z has nothing to take back.
    EXPECT_FALSE(mgr().ClassificationUndo()->CanUndo());
}
