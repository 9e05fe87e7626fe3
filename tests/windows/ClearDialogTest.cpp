// The clear dialog over a real library and index: its steps as the user sees
// them, a stop in the middle that brings everything back, a package another
// program has open, and the trash the link opens.
#include "windows/OperationDialogFixture.h"

#include "controls/NV_ImageButton.h"
#include "controls/NV_ImageHTML.h"
#include "index/NV_DB_FieldValue_Tag.h"
#include "index/NV_DB_Mgr.h"
#include "library/NV_PPTControlCenter.h"
#include "library/NV_PPTFile_Mgr.h"
#include "platform/FileLockProbe.h"
#include "windows/UrlRecorder.h"
#include "windows/frmClearClip.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QStandardPaths>
#include <QTest>

namespace {

// The trash's packages of one test (each test names its packages with its own prefix).
QStringList trashedWith(const QString& prefix)
{
    // Looks in the desktop trash folder under the generic data location and keeps only this test's
    // packages. The names are sorted so they can be compared with a sorted list whatever order the
    // folder returns them in.
    const QString files = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash/files";
    QStringList names = QDir(files).entryList({prefix + "*.pptx"}, QDir::Files);
    names.sort();
    return names;
}

// These are the taskbar states the runs are checked against: the paused set is shown while a stop
// winds down, and the no-progress set is shown once the work has ended.
constexpr TNV_Win7TaskBar_ProgressBarStateSet kPaused = ProgressStates({nvwpbsPaused});
constexpr TNV_Win7TaskBar_ProgressBarStateSet kNoBar = ProgressStates({nvwpbsNoProgress});

class ClearDialogTest : public OperationDialogFixture
{
protected:
    // Makes count Works packages named prefix plus an index (for example, importWorks(4, "steps")
    // gives steps0 to steps3). It imports the whole drop folder and asserts that a fresh listing
    // of level-1 folder 4 has exactly count rows.
    void importWorks(int count, const QString& prefix)
    {
        for (int i = 0; i < count; ++i)
            makePackage(QString("drop/%1%2.pptx").arg(prefix).arg(i), Cat::Works);
        ASSERT_TRUE(import({tmp.file("drop")}));
        ASSERT_EQ(listFolder(4), count);
    }
};

} // namespace

TEST_F(ClearDialogTest, StepsFromReadyToFinishedAsTheUserSeesThem)
{
    importWorks(4, "steps");
    const TIntegerList selection{0, 1, 3};
    QStringList chosen;
    // The file names are read from the current listing before the run, because listFolder at the
    // end lists the index again and the rows then change.
    for (const std::int32_t row : selection)
        chosen << QFileInfo(centre->DBMgr()->Items(row)->FileName).fileName();
    chosen.sort();
    const QString kept = QFileInfo(centre->DBMgr()->Items(2)->FileName).fileName();
    // The dialog gets row numbers of the listing, not file names. Rows 0, 1 and 3 are cleared and
    // row 2 must stay.
    TfrmClearClip dialog(nullptr, mgr(), selection);
    show(dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("清理素材"));
    EXPECT_EQ(dialog.StepIndex(), 0);
    EXPECT_EQ(dialog.Line1(), QStringLiteral("系统将清理选中素材"));
    EXPECT_EQ(dialog.Line2(), QStringLiteral("清理后可在回收站中找回"));
    EXPECT_FALSE(dialog.lblBtnCMD->isVisible());
    EXPECT_TRUE(dialog.imgbtnGo->isVisible());
    EXPECT_EQ(dialog.imgbtnGo->Text(), QStringLiteral("开始清理"));
    EXPECT_FALSE(dialog.imgbtnStop->isVisible());
    EXPECT_FALSE(dialog.imgHtml->isVisible());

    // Holds the removal at its first item so the working step stays on screen until release is set
    // below.
    holdAt(0, mgr().DeletePPTFileStop());
    click(dialog.imgbtnGo);
    ASSERT_TRUE(waitUntilHeld());
    EXPECT_EQ(dialog.StepIndex(), 1);
    EXPECT_TRUE(dialog.Line1().isEmpty());
    EXPECT_TRUE(dialog.Line2().isEmpty());
    EXPECT_TRUE(dialog.lblBtnCMD->isVisible());
    EXPECT_EQ(dialog.lblBtnCMD->text(), QStringLiteral("清理中，请稍候......"));
    EXPECT_FALSE(dialog.imgbtnGo->isVisible());
    // The go button is hidden while working but still carries its working text.
    EXPECT_EQ(dialog.imgbtnGo->Text(), QStringLiteral("正在清理"));
    EXPECT_TRUE(dialog.imgbtnStop->isVisible());
    EXPECT_TRUE(dialog.imgbtnStop->isEnabled());
    EXPECT_EQ(dialog.imgbtnStop->Text(), QStringLiteral("终止清理"));
    EXPECT_TRUE(dialog.imgHtml->isVisible());
    // Closing from the title bar is disabled while the worker runs.
    EXPECT_FALSE(dialog.btnWindowClose->isEnabled());
    {
        // The link opens the trash even while the removal runs.
        UrlRecorder trash({QStringLiteral("trash")});
        click(dialog.lblBtnCMD);
        EXPECT_EQ(trash.Opened, QStringList{QStringLiteral("trash:/")});
    }
    // Letting the hold go, the run goes on over all three selected packages until the dialog
    // reaches its finished step.
    release = true;
    waitForEnd(dialog);

    EXPECT_EQ(dialog.StepIndex(), 2);
    EXPECT_FALSE(dialog.StoppedForm());
    EXPECT_EQ(dialog.Line1(), QStringLiteral("已经完成素材清理"));
    // When all three succeeded, the count line carries only the total; it has no success or
    // failure part.
    EXPECT_EQ(dialog.Line2(), QStringLiteral("共计 3 个"));
    EXPECT_TRUE(dialog.lblBtnCMD->isVisible());
    EXPECT_EQ(dialog.lblBtnCMD->text(), QStringLiteral("打开回收站"));
    EXPECT_TRUE(dialog.imgbtnGo->isVisible());
    EXPECT_EQ(dialog.imgbtnGo->Text(), QStringLiteral("完成清理"));
    EXPECT_FALSE(dialog.imgbtnStop->isVisible());
    EXPECT_FALSE(dialog.imgHtml->isVisible());
    EXPECT_TRUE(dialog.btnWindowClose->isEnabled());
    // Once the run has ended, the taskbar no longer shows progress.
    EXPECT_EQ(states().back(), kNoBar);

    // In the library: one clip left, in the index too; the three are in the trash.
    EXPECT_EQ(packagesIn(level1Dir(4)), QStringList{kept});
    // A successful clear leaves no Backup folder behind in the level-1 folder.
    EXPECT_FALSE(QFileInfo::exists(level1Dir(4) + "/Backup"));
    EXPECT_EQ(trashedWith("steps"), chosen);
    EXPECT_EQ(listFolder(4), 1);
    {
        UrlRecorder trash({QStringLiteral("trash")});
        click(dialog.lblBtnCMD);
        // At the finished step, the link opens the trash once per click.
        EXPECT_EQ(trash.Opened.size(), 1);
    }
    click(dialog.imgbtnGo);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), TfrmDialogBase::C_ModalOK);
}

TEST_F(ClearDialogTest, StopInTheMiddleBringsEveryPackageAndRowBack)
{
    importWorks(5, "stop");
    const QMap<QString, QByteArray> before = snapshot(level1Dir(4));
    TfrmClearClip dialog(nullptr, mgr(), allRows());
    show(dialog);
    // Holding at item 2 means items 0 and 1 are already in the trash when stop is pressed: 5 − 2 =
    // 3 packages remain in the folder.
    holdAt(2, mgr().DeletePPTFileStop());
    click(dialog.imgbtnGo);
    ASSERT_TRUE(waitUntilHeld());
    // Presses on stop are not accepted within the double-click time after the start.
    pastDoubleClickTime();
    ASSERT_EQ(packagesIn(level1Dir(4)).size(), 3) << "two clips are in the trash when stop is pressed";
    click(dialog.imgbtnStop);
    // After one press the stop button is disabled, so the stop cannot be requested twice.
    EXPECT_FALSE(dialog.imgbtnStop->isEnabled());
    waitForEnd(dialog);

    EXPECT_EQ(dialog.StepIndex(), 2);
    EXPECT_TRUE(dialog.StoppedForm());
    EXPECT_EQ(dialog.Line1(), QStringLiteral("已经终止清理"));
    EXPECT_EQ(dialog.Line2(), QString());
    EXPECT_EQ(dialog.lblBtnCMD->text(), QStringLiteral("打开回收站"));
    EXPECT_TRUE(dialog.lblBtnCMD->isVisible());
    EXPECT_EQ(dialog.imgbtnGo->Text(), QStringLiteral("完成清理"));
    EXPECT_TRUE(dialog.imgbtnGo->isVisible());
    EXPECT_FALSE(dialog.imgbtnStop->isVisible());

    // The snapshot compares every file under the folder by content, so a Backup folder left over
    // would also make it differ.
    EXPECT_EQ(snapshot(level1Dir(4)), before) << "every package back, byte for byte, and no backup left";
    EXPECT_EQ(listFolder(4), 5);
    // The bar showed the stop and was gone at the end.
    const auto seen = states();
    // The paused state only has to appear at some point in the recorded sequence, but the last
    // state must be no progress.
    EXPECT_NE(std::find(seen.begin(), seen.end(), kPaused), seen.end());
    EXPECT_EQ(seen.back(), kNoBar);
}

TEST_F(ClearDialogTest, APackageAnotherProgramHasOpenStaysAndCountsAsAFailure)
{
    importWorks(3, "open");
    const QString open = level1Dir(4) + "/open1.pptx";
    // An empty file at the lock name that FileLockProbe gives for open1.pptx is what makes that
    // package count as open in another program.
    QFile lock(FileLockProbe::LibreOfficeLockFileName(open));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.close();
    const QByteArray bytes = ReadAll(open);
    TfrmClearClip dialog(nullptr, mgr(), allRows());
    show(dialog);
    click(dialog.imgbtnGo);
    waitForEnd(dialog);
    EXPECT_EQ(dialog.StepIndex(), 2);
    EXPECT_EQ(dialog.Line1(), QStringLiteral("已经完成素材清理"));
    // The count line shows 3 in total, 2 succeeded and 1 failed.
    EXPECT_EQ(dialog.Line2(), QStringLiteral("共计 3 个。成功 2 个，失败 1 个。"));
    EXPECT_EQ(ReadAll(open), bytes);
    // Only the package that failed keeps its row in the index.
    EXPECT_EQ(listFolder(4), 1);
    EXPECT_EQ(trashedWith("open"), (QStringList{"open0.pptx", "open2.pptx"}));
}

namespace {
// Counts the window moves a press starts instead of handing the pointer to the window manager.
class DragCountingClear : public TfrmClearClip
{
public:
    using TfrmClearClip::TfrmClearClip;
    // Each call that would start a window move adds one here instead.
    int Drags = 0;

protected:
    // Overriding StartDrag lets the test count window moves without handing the pointer to the
    // window manager.
    void StartDrag() override { ++Drags; }
};
} // namespace

TEST_F(ClearDialogTest, APressOnAButtonIsNoWindowMove)
{
    // A move started under the button's press would take the pointer away from it,
    // and the release that makes the click would go to the window manager instead.
    importWorks(1, "drag");
    DragCountingClear dialog(nullptr, mgr(), allRows());
    show(dialog);
    click(dialog.imgbtnGo);
    waitForEnd(dialog);
    EXPECT_EQ(dialog.Drags, 0);
    // Closing hides the dialog, and it is shown again below for the surface checks.
    click(dialog.btnWindowClose);
    EXPECT_EQ(dialog.Drags, 0);
    dialog.show();
    // The point (200, 30) is taken to be bare dialog surface, not a control; a press and release
    // there with no movement starts no move.
    QTest::mousePress(dialog.windowHandle(), Qt::LeftButton, {}, QPoint(200, 30));
    QTest::mouseRelease(dialog.windowHandle(), Qt::LeftButton, {}, QPoint(200, 30));
    EXPECT_EQ(dialog.Drags, 0) << "a plain click on the surface is no move";
    QTest::mousePress(dialog.windowHandle(), Qt::LeftButton, {}, QPoint(200, 30));
    // Moving the pointer by (40, 10) while it is held down starts exactly one move.
    QTest::mouseMove(dialog.windowHandle(), QPoint(240, 40));
    QTest::mouseRelease(dialog.windowHandle(), Qt::LeftButton, {}, QPoint(240, 40));
    EXPECT_EQ(dialog.Drags, 1) << "the surface itself still moves the window";
}
