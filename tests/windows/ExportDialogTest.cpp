// The export dialog over a real library and index: its steps, the folder
// choice (cancelled, inside the library, gone before the start), a stop in
// the middle, and targets that cannot take the copies (a full disk, a
// read-only folder) or a package that is gone: each a readable step, with
// the library left as it was.
#include "windows/OperationDialogFixture.h"

#include "controls/NV_ImageButton.h"
#include "controls/NV_ImageHTML.h"
#include "library/NV_PPTFile_Mgr.h"
#include "support/SmallDisk.h"
#include "windows/UrlRecorder.h"
#include "windows/frmExportPPT.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <sys/mount.h>

namespace {

// Replaces the export dialog's folder chooser for the whole test. Each time the dialog asks for a
// folder, the prompt is added to `prompts` and `chosen` is returned. A test that has not set
// `chosen` yet gets the answer the dialog treats as a cancel, as the first test shows.
class ExportDialogTest : public OperationDialogFixture
{
protected:
    void SetUp() override
    {
        OperationDialogFixture::SetUp();
        // The chooser is static on TfrmExportPPT, so it outlives this fixture. It is set after the
        // base SetUp, and the lambda captures `this`.
        TfrmExportPPT::SetFolderChooser([this](QWidget*, const QString& prompt) {
            prompts << prompt;
            return chosen;
        });
    }
    void TearDown() override
    {
        // Cleared before the base TearDown so that no later test reaches a lambda holding this
        // destroyed fixture.
        TfrmExportPPT::SetFolderChooser({});
        OperationDialogFixture::TearDown();
    }
    // Makes `count` packages classified as themes under drop and imports them. Each lands in
    // level-1 folder 0. `padding` goes to makePackage; the full-disk test passes 100 KiB so that
    // five copies cannot all fit.
    void importThemes(int count, int padding = 0)
    {
        for (int i = 0; i < count; ++i)
            makePackage(QString("drop/t%1.pptx").arg(i), Cat::Theme, padding);
        ASSERT_TRUE(import({tmp.file("drop")}));
        ASSERT_EQ(listFolder(0), count);
        // Taken after the import so that expectLibraryUnchanged compares against the library as
        // imported, not the empty one.
        libraryBefore = snapshot(root());
    }
    // Exports every current row into `dir` through the go button and waits for the end.
    void exportAllTo(TfrmExportPPT& dialog, const QString& dir)
    {
        // Set before the click because the chooser is asked only when the go button is pressed.
        chosen = dir;
        show(dialog);
        click(dialog.imgbtnGo);
        waitForEnd(dialog);
    }
    // Checks both the files under the library root, byte for byte, and that listing folder 0 still
    // gives as many rows as there are packages on disk. For example, after importThemes(5) both
    // numbers are 5.
    void expectLibraryUnchanged()
    {
        EXPECT_EQ(snapshot(root()), libraryBefore);
        EXPECT_EQ(listFolder(0), static_cast<int>(packagesIn(level1Dir(0)).size()));
    }
    // Hidden and system entries are counted too, so a leftover dot-named part file would show up.
    // The full-disk test compares this list with packagesIn.
    static QStringList entriesIn(const QString& dir)
    {
        return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    }

    QString chosen;
    QStringList prompts;
    QMap<QString, QByteArray> libraryBefore;
};

} // namespace

TEST_F(ExportDialogTest, StepsFromReadyToFinishedAsTheUserSeesThem)
{
    importThemes(5);
    TfrmExportPPT dialog(nullptr, mgr(), allRows());
    show(dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("导出素材"));
    EXPECT_EQ(dialog.StepIndex(), 0);
    EXPECT_EQ(dialog.Line1(), QStringLiteral("系统将导出素材文件到指定文件夹"));
    EXPECT_EQ(dialog.Line2(), QStringLiteral("请点击“选择文件夹”"));
    EXPECT_TRUE(dialog.lblBtnCMD->isVisible());
    EXPECT_EQ(dialog.lblBtnCMD->text(), QStringLiteral("选择文件夹"));
    EXPECT_TRUE(dialog.imgbtnGo->isVisible());
    EXPECT_EQ(dialog.imgbtnGo->Text(), QStringLiteral("开始导出"));
    EXPECT_FALSE(dialog.imgbtnStop->isVisible());

    // Cancelling the folder choice leaves the dialog where it was.
    click(dialog.imgbtnGo);
    // The chooser was asked exactly once, with this prompt, and the cancelled answer left the
    // dialog at step 0.
    EXPECT_EQ(prompts, QStringList{QStringLiteral("请选择文件夹")});
    EXPECT_EQ(dialog.StepIndex(), 0);
    EXPECT_FALSE(dialog.IsWorking());

    const QString out = tmp.file("out");
    QDir().mkpath(out);
    chosen = out;
    // The copy is held at the given point with the manager's copy stop flag. As the stop test
    // shows, holdAt(2) leaves two copies made before the hold.
    holdAt(0, mgr().CopyToPathStop());
    click(dialog.lblBtnCMD); // the link starts as the go button does
    ASSERT_TRUE(waitUntilHeld());
    EXPECT_EQ(dialog.StepIndex(), 1);
    EXPECT_TRUE(dialog.Line1().isEmpty());
    EXPECT_TRUE(dialog.Line2().isEmpty());
    EXPECT_EQ(dialog.lblBtnCMD->text(), QStringLiteral("导出中，请稍候......"));
    EXPECT_TRUE(dialog.lblBtnCMD->isVisible());
    EXPECT_FALSE(dialog.imgbtnGo->isVisible());
    // The go button is hidden while working, but its text is already the resume text.
    EXPECT_EQ(dialog.imgbtnGo->Text(), QStringLiteral("继续导出"));
    EXPECT_TRUE(dialog.imgbtnStop->isVisible());
    EXPECT_EQ(dialog.imgbtnStop->Text(), QStringLiteral("终止导出"));
    EXPECT_TRUE(dialog.imgHtml->isVisible());
    release = true;
    waitForEnd(dialog);

    EXPECT_EQ(dialog.StepIndex(), 2);
    EXPECT_EQ(dialog.Line1(), QStringLiteral("已经完成素材导出"));
    EXPECT_EQ(dialog.Line2(), QStringLiteral("共计 5 个"));
    EXPECT_EQ(dialog.lblBtnCMD->text(), QStringLiteral("查看已导出"));
    EXPECT_TRUE(dialog.lblBtnCMD->isVisible());
    EXPECT_EQ(dialog.imgbtnGo->Text(), QStringLiteral("完成导出"));
    EXPECT_TRUE(dialog.imgbtnGo->isVisible());
    EXPECT_FALSE(dialog.imgbtnStop->isVisible());
    EXPECT_EQ(dialog.ExportDir(), out);
    // Each exported copy must equal its package in the library, byte for byte.
    for (const QString& name : packagesIn(level1Dir(0)))
        EXPECT_EQ(ReadAll(out + "/" + name), ReadAll(level1Dir(0) + "/" + name)) << name.toStdString();
    // Exactly five entries, so nothing besides the copies was written to the target.
    EXPECT_EQ(entriesIn(out).size(), 5);
    expectLibraryUnchanged();
    {
        // The link shows the folder the copies went to.
        UrlRecorder files({QStringLiteral("file")});
        click(dialog.lblBtnCMD);
        EXPECT_EQ(files.Opened, QStringList{QUrl::fromLocalFile(out).toString()});
    }
    click(dialog.imgbtnGo);
    EXPECT_EQ(dialog.result(), TfrmDialogBase::C_ModalOK);
}

TEST_F(ExportDialogTest, StopInTheMiddleKeepsTheCopiesMadeAndSaysHowMany)
{
    importThemes(5);
    const QString out = tmp.file("out");
    QDir().mkpath(out);
    TfrmExportPPT dialog(nullptr, mgr(), allRows());
    chosen = out;
    show(dialog);
    holdAt(2, mgr().CopyToPathStop());
    click(dialog.imgbtnGo);
    ASSERT_TRUE(waitUntilHeld());
    // Needed because the stop button ignores presses within the double-click time after the start.
    pastDoubleClickTime();
    click(dialog.imgbtnStop);
    waitForEnd(dialog);
    EXPECT_EQ(dialog.StepIndex(), 2);
    EXPECT_TRUE(dialog.StoppedForm());
    EXPECT_EQ(dialog.Line1(), QStringLiteral("已经终止素材导出"));
    // Two, because the hold came after two copies. The step is still 2 with the stopped texts, and
    // the library is untouched.
    EXPECT_EQ(dialog.Line2(), QStringLiteral("共计 2 个"));
    EXPECT_EQ(dialog.lblBtnCMD->text(), QStringLiteral("查看已导出"));
    EXPECT_EQ(dialog.imgbtnGo->Text(), QStringLiteral("完成导出"));
    EXPECT_EQ(entriesIn(out).size(), 2);
    expectLibraryUnchanged();
}

TEST_F(ExportDialogTest, AFolderInsideTheLibraryIsRefusedEvenThroughALink)
{
    importThemes(2);
    TfrmExportPPT dialog(nullptr, mgr(), allRows());
    const QString outside = tmp.file("outside-link");
    // The link sits outside the library but points to level-1 folder 1 inside it. Refusing it
    // means the check looks at where the path resolves.
    ASSERT_TRUE(QFile::link(level1Dir(1), outside));
    for (const QString& dir : {level1Dir(0), root(), outside}) {
        chosen = dir;
        // A refusal (step 101) keeps the dialog open, so it is shown only on the first pass.
        if (!dialog.isVisible())
            show(dialog);
        click(dialog.imgbtnGo);
        EXPECT_FALSE(dialog.IsWorking()) << dir.toStdString();
        EXPECT_EQ(dialog.StepIndex(), 101);
        EXPECT_EQ(dialog.Line1(), QStringLiteral("抱歉，不能导出到素材库的文件夹中！"));
        EXPECT_EQ(dialog.Line2(), QStringLiteral("请重新选择文件夹"));
        EXPECT_EQ(dialog.lblBtnCMD->text(), QStringLiteral("选择文件夹"));
        EXPECT_TRUE(dialog.imgbtnGo->isVisible());
        EXPECT_EQ(dialog.imgbtnGo->Text(), QStringLiteral("开始导出"));
    }
    expectLibraryUnchanged();
    // A folder beside the library (its name starting like the library's) is fine.
    const QString beside = root() + "-export";
    QDir().mkpath(beside);
    chosen = beside;
    click(dialog.imgbtnGo);
    waitForEnd(dialog);
    EXPECT_EQ(dialog.Line2(), QStringLiteral("共计 2 个"));
    EXPECT_EQ(entriesIn(beside).size(), 2);
}

TEST_F(ExportDialogTest, AFolderGoneBeforeTheStartIsTheErrorStep)
{
    importThemes(2);
    TfrmExportPPT dialog(nullptr, mgr(), allRows());
    // This folder is never created, so it is absent when the export starts; that gives error step
    // 100.
    exportAllTo(dialog, tmp.file("removed-meanwhile"));
    EXPECT_EQ(dialog.StepIndex(), 100);
    EXPECT_EQ(dialog.Line1(), QStringLiteral("导出素材出错！"));
    EXPECT_EQ(dialog.Line2(), QStringLiteral("您可以尝试重新导出"));
    EXPECT_FALSE(dialog.lblBtnCMD->isVisible());
    EXPECT_TRUE(dialog.imgbtnGo->isVisible());
    EXPECT_EQ(dialog.imgbtnGo->Text(), QStringLiteral("重新导出"));
    // The retry button goes back to the ready step instead of exporting at once.
    click(dialog.imgbtnGo);
    EXPECT_EQ(dialog.StepIndex(), 0);
    expectLibraryUnchanged();
}

TEST_F(ExportDialogTest, AFullDiskEndsWithTheCountOfFailuresAndNoPartFiles)
{
    // SmallDisk mounts a tmpfs, which needs root; otherwise the test is skipped.
    SmallDisk disk(320);
    if (!disk.isMounted())
        GTEST_SKIP() << "needs a tmpfs mount (root)";
    importThemes(5, 100 * 1024);
    TfrmExportPPT dialog(nullptr, mgr(), allRows());
    exportAllTo(dialog, disk.path());
    const int copied = static_cast<int>(packagesIn(disk.path()).size());
    EXPECT_GT(copied, 0);
    EXPECT_LT(copied, 5);
    EXPECT_EQ(dialog.StepIndex(), 2);
    EXPECT_EQ(dialog.Line1(), QStringLiteral("已经完成素材导出"));
    // CountLine builds the total-plus-success/failure text; the read-only test shows its form for
    // 3 asked and 0 copied.
    EXPECT_EQ(dialog.Line2(), TfrmDialogBase::CountLine(5, copied));
    // Equal lists mean every entry on the disk is a finished package, with no partial file.
    EXPECT_EQ(entriesIn(disk.path()), packagesIn(disk.path())) << "no temporary file is left behind";
    for (const QString& name : packagesIn(disk.path()))
        EXPECT_EQ(ReadAll(disk.path() + "/" + name), ReadAll(level1Dir(0) + "/" + name));
    expectLibraryUnchanged();
}

// The disk is remounted read-only because root ignores permission bits, so a chmod alone would not
// stop the copies.
TEST_F(ExportDialogTest, AReadOnlyFolderTakesNothingAndSaysSo)
{
    SmallDisk disk(256);
    if (!disk.isMounted())
        GTEST_SKIP() << "needs a tmpfs mount (root)";
    // Read-only for everyone, root included.
    ASSERT_EQ(::mount(nullptr, QFile::encodeName(disk.path()).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr),
              0);
    importThemes(3);
    TfrmExportPPT dialog(nullptr, mgr(), allRows());
    exportAllTo(dialog, disk.path());
    EXPECT_EQ(dialog.StepIndex(), 2);
    EXPECT_EQ(dialog.Line2(), QStringLiteral("共计 3 个。成功 0 个，失败 3 个。"));
    EXPECT_TRUE(entriesIn(disk.path()).isEmpty());
    expectLibraryUnchanged();
}

TEST_F(ExportDialogTest, APackageGoneFromTheLibraryIsCountedAsAFailure)
{
    importThemes(3);
    const QString gone = level1Dir(0) + "/t1.pptx";
    ASSERT_TRUE(QFile::remove(gone));
    // Snapshot taken again after the removal, so the deleted package does not count as a change
    // made by the export.
    libraryBefore = snapshot(root());
    const QString out = tmp.file("out");
    QDir().mkpath(out);
    TfrmExportPPT dialog(nullptr, mgr(), allRows());
    exportAllTo(dialog, out);
    EXPECT_EQ(dialog.StepIndex(), 2);
    EXPECT_EQ(dialog.Line2(), QStringLiteral("共计 3 个。成功 2 个，失败 1 个。"));
    // Only the two packages still present were copied; t1 counts as the one failure.
    EXPECT_EQ(packagesIn(out), (QStringList{"t0.pptx", "t2.pptx"}));
    EXPECT_EQ(snapshot(root()), libraryBefore);
}
