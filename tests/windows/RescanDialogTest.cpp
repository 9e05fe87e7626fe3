// The rescan dialog over a real library and index: its steps with the work it
// does, a stop while the folder is read, and a category folder that has gone.
#include "windows/OperationDialogFixture.h"

#include "controls/NV_ImageButton.h"
#include "controls/NV_ImageHTML.h"
#include "library/NV_PPTFile_Mgr.h"
#include "windows/UrlRecorder.h"
#include "windows/frmUpdatePPTClipBin.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QUrl>

namespace {

// Fixture for the rescan dialog tests, built on the operation-dialog fixture that provides the
// library, the index, the clicks and the hold points used below.
class RescanDialogTest : public OperationDialogFixture
{
protected:
    // Two packages copied into the charts folder by hand: one of them names the theme category.
    void copyByHand()
    {
        // The theme package sits in the charts folder (category index 2), so the rescan has to
        // move it; the first test later finds it in folder 0.
        makePackage(level1Dir(2) + "/hand-theme.pptx", Cat::Theme);
        makePackage(level1Dir(2) + "/hand-chart.pptx", Cat::Charts);
    }
};

} // namespace

TEST_F(RescanDialogTest, StepsFromReadyToFinishedWithTheFolderInLine)
{
    copyByHand();
    // Built with category index 2, so the rescan reads that folder and the finished step's link
    // opens it.
    TfrmUpdatePPTClipBin dialog(nullptr, mgr(), 2);
    show(dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("更新素材"));
    EXPECT_EQ(dialog.StepIndex(), 0);
    EXPECT_EQ(dialog.Line1(), QStringLiteral("系统将重新分析素材夹"));
    EXPECT_EQ(dialog.Line2(), QStringLiteral("请点击“开始更新”"));
    EXPECT_FALSE(dialog.lblBtnCMD->isVisible());
    EXPECT_TRUE(dialog.imgbtnGo->isVisible());
    EXPECT_EQ(dialog.imgbtnGo->Text(), QStringLiteral("开始更新"));
    EXPECT_FALSE(dialog.imgbtnStop->isVisible());

    UrlRecorder files({QStringLiteral("file")});
    // Holds the work at its first stop check, so the busy step can be inspected; setting `release`
    // lets it go on.
    holdAt(0, mgr().UpdateClipBinStop());
    click(dialog.imgbtnGo);
    ASSERT_TRUE(waitUntilHeld());
    EXPECT_EQ(dialog.StepIndex(), 1);
    EXPECT_TRUE(dialog.Line1().isEmpty());
    EXPECT_TRUE(dialog.Line2().isEmpty());
    EXPECT_TRUE(dialog.lblBtnCMD->isVisible());
    EXPECT_EQ(dialog.lblBtnCMD->text(), QStringLiteral("更新中，请稍候......"));
    EXPECT_FALSE(dialog.imgbtnGo->isVisible());
    EXPECT_EQ(dialog.imgbtnGo->Text(), QStringLiteral("正在更新"));
    EXPECT_TRUE(dialog.imgbtnStop->isVisible());
    EXPECT_EQ(dialog.imgbtnStop->Text(), QStringLiteral("终止更新"));
    EXPECT_TRUE(dialog.imgHtml->isVisible());
    // During the busy step the label only shows progress, so clicking it must open no folder.
    click(dialog.lblBtnCMD);
    EXPECT_TRUE(files.Opened.isEmpty()) << "the folder opens only once it has been read";
    release = true;
    waitForEnd(dialog);

    EXPECT_EQ(dialog.StepIndex(), 2);
    EXPECT_EQ(dialog.Line1(), QStringLiteral("已经完成素材更新"));
    // The two packages copied by hand make the count of 2.
    EXPECT_EQ(dialog.Line2(), QStringLiteral("共计 2 个"));
    EXPECT_TRUE(dialog.lblBtnCMD->isVisible());
    EXPECT_EQ(dialog.lblBtnCMD->text(), QStringLiteral("打开素材文件夹"));
    EXPECT_TRUE(dialog.imgbtnGo->isVisible());
    EXPECT_EQ(dialog.imgbtnGo->Text(), QStringLiteral("完成更新"));
    EXPECT_FALSE(dialog.imgbtnStop->isVisible());
    EXPECT_FALSE(dialog.imgHtml->isVisible());
    click(dialog.lblBtnCMD);
    EXPECT_EQ(files.Opened, QStringList{QUrl::fromLocalFile(level1Dir(2)).toString()});

    // After the rescan each package is in the folder of the category it names: the theme package
    // was moved to folder 0 and the chart package stayed in folder 2.
    EXPECT_EQ(packagesIn(level1Dir(0)), QStringList{"hand-theme.pptx"});
    EXPECT_EQ(packagesIn(level1Dir(2)), QStringList{"hand-chart.pptx"});
    // The index lists one package under each of the two folders.
    EXPECT_EQ(listFolder(0), 1);
    EXPECT_EQ(listFolder(2), 1);
    click(dialog.imgbtnGo);
    EXPECT_EQ(dialog.result(), TfrmDialogBase::C_ModalOK);
}

// Stopping while the work is held at its first check must leave the library exactly as it was and
// index nothing in folder 2.
TEST_F(RescanDialogTest, StopWhileReadingLeavesEveryPackageWhereItWas)
{
    copyByHand();
    const QMap<QString, QByteArray> before = snapshot(root());
    TfrmUpdatePPTClipBin dialog(nullptr, mgr(), 2);
    show(dialog);
    holdAt(0, mgr().UpdateClipBinStop());
    click(dialog.imgbtnGo);
    ASSERT_TRUE(waitUntilHeld());
    // Waits out the double-click interval, so the press on Stop is taken as a new click and not as
    // the second half of the press on Go.
    pastDoubleClickTime();
    click(dialog.imgbtnStop);
    waitForEnd(dialog);
    // A stop also ends on step 2, with StoppedForm set and no count line.
    EXPECT_EQ(dialog.StepIndex(), 2);
    EXPECT_TRUE(dialog.StoppedForm());
    EXPECT_EQ(dialog.Line1(), QStringLiteral("已经终止素材更新"));
    EXPECT_EQ(dialog.Line2(), QString());
    EXPECT_TRUE(dialog.lblBtnCMD->isVisible());
    EXPECT_EQ(dialog.lblBtnCMD->text(), QStringLiteral("打开素材文件夹"));
    EXPECT_EQ(dialog.imgbtnGo->Text(), QStringLiteral("完成更新"));
    // The byte-for-byte snapshot of the whole library matches the one taken before the dialog
    // opened.
    EXPECT_EQ(snapshot(root()), before);
    EXPECT_EQ(listFolder(2), 0);
}

// Step 100 is the error step: the import puts a theme package in folder 0, folder 3 is then
// deleted, and the rescan of category 3 must fail without changing any file or the entry in folder
// 0.
TEST_F(RescanDialogTest, AVanishedCategoryFolderIsTheErrorStepAndTouchesNothingElse)
{
    makePackage("drop/t.pptx", Cat::Theme);
    ASSERT_TRUE(import({tmp.file("drop")}));
    ASSERT_TRUE(QDir(level1Dir(3)).removeRecursively());
    const QMap<QString, QByteArray> before = snapshot(root());
    TfrmUpdatePPTClipBin dialog(nullptr, mgr(), 3);
    show(dialog);
    click(dialog.imgbtnGo);
    waitForEnd(dialog);
    // Step indexes in these tests: 0 ready, 1 busy, 2 finished or stopped, 100 error.
    EXPECT_EQ(dialog.StepIndex(), 100);
    EXPECT_EQ(dialog.Line1(), QStringLiteral("更新素材夹出错！"));
    EXPECT_EQ(dialog.Line2(), QStringLiteral("您可以尝试重新更新"));
    EXPECT_FALSE(dialog.lblBtnCMD->isVisible());
    EXPECT_TRUE(dialog.imgbtnGo->isVisible());
    EXPECT_EQ(dialog.imgbtnGo->Text(), QStringLiteral("重新更新"));
    EXPECT_EQ(snapshot(root()), before);
    EXPECT_EQ(listFolder(0), 1);
    // The "重新更新" button takes the error step back to the ready step, with its first line.
    click(dialog.imgbtnGo);
    EXPECT_EQ(dialog.StepIndex(), 0);
    EXPECT_EQ(dialog.Line1(), QStringLiteral("系统将重新分析素材夹"));
}
