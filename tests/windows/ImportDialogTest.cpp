// The import dialog driven as a user would, on a temporary library with the real
// index: its step table from the drop to the finished step, the drops a file
// manager can deliver, the folder dialog, and a stop in the middle of the copies.
#include "windows/ImportDialogFixture.h"

#include "controls/NV_ImageButton.h"
#include "controls/NV_ImageHTML.h"
#include "library/NV_PPTFile_Mgr.h"
#include "platform/NV_Win7TaskBar_ProgressMgr.h"
#include "support/ClassifiedPackage.h"
#include "windows/frmImportPPT.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <thread>

namespace {

// What a step shows the user.
struct Shown
{
    // One field per thing the tests check on a step: the step number, both lines, the link's text
    // and visibility, the go button's text and visibility, the stop button, the busy image, and
    // whether drops are accepted.
    int step = 0;
    QString line1;
    QString line2;
    QString link;
    bool linkVisible = false;
    QString go;
    bool goVisible = false;
    bool stopVisible = false;
    bool busy = false;
    bool drops = false;
};

// Compares every field of the expected step. The stop button's text is the same on every step,
// visible or not.
void ExpectShown(const TfrmImportPPT& d, const Shown& want)
{
    EXPECT_EQ(d.StepIndex(), want.step);
    EXPECT_EQ(d.Line1(), want.line1);
    EXPECT_EQ(d.Line2(), want.line2);
    EXPECT_EQ(d.lblBtnCMD->text(), want.link);
    EXPECT_EQ(d.lblBtnCMD->isVisible(), want.linkVisible);
    EXPECT_EQ(d.imgbtnGo->Text(), want.go);
    EXPECT_EQ(d.imgbtnGo->isVisible(), want.goVisible);
    EXPECT_EQ(d.imgbtnStop->isVisible(), want.stopVisible);
    EXPECT_EQ(d.imgbtnStop->Text(), QStringLiteral("终止导入"));
    EXPECT_EQ(d.imgHtml->isVisible(), want.busy);
    EXPECT_EQ(d.acceptDrops(), want.drops);
}

// Step 0: the link opens the folder dialog, and go is hidden until something has been listed.
const Shown kReady{0,
                   "请将文件或文件夹拖入此方框",
                   "只支持PowerPoint 2007及之后版本格式：.PPTX .POTX .PPSX",
                   "从文件夹添加",
                   true,
                   "开始导入",
                   false,
                   false,
                   false,
                   true};
// Step 2: the link shows the wait message, go is hidden, and stop and the busy image are shown.
// Drops are refused while the copies run.
const Shown kWorking{2, "", "", "导入中，请稍候......", true, "正在导入", false, true, true, false};
// Step 100: no link, only the retry button.
const Shown kError{100,  "导入素材出错！", "您可以尝试重新添加", "重新添加", false, "重新添加", true, false, false,
                   false};

// Go appears once anything is listed. Listed(0, 0) hides it and Listed(0, 1) shows it, even though
// the folder may hold no packages.
Shown Listed(int files, int folders)
{
    return {1,
            QStringLiteral("共添加 %1 个素材").arg(files),
            QStringLiteral("文件夹 %1 个").arg(folders),
            "重新添加",
            true,
            "开始导入",
            files + folders > 0,
            false,
            false,
            false};
}

// Step 3: the second line is the summary passed in, the link leads to the bin, and go starts over.
Shown Finished(const QString& count)
{
    return {3, "已经完成素材添加", count, "查看待整理", true, "继续添加", true, false, false, false};
}

bool Contains(const std::vector<std::uint8_t>& states, TNV_Win7TaskBar_ProgressBarState state)
{
    // ProgressStates turns the single state into the byte form that States() holds.
    return std::find(states.begin(), states.end(), ProgressStates({state})) != states.end();
}

} // namespace

class ImportDialogTest : public ImportDialogFixture
{
protected:
    // Holds the worker at its first progress report until released, so that the
    // working step can be looked at however fast the import is.
    void HoldWorkerAtStart()
    {
        // The test's own thread id, so reports made on the UI thread pass straight through.
        const std::thread::id ui = std::this_thread::get_id();
        progress->AddObserver([this, ui](const ProgressSnapshot&) {
            // Only the worker is parked, and only while hold is set.
            if (std::this_thread::get_id() == ui || !hold)
                return;
            // Tells the UI thread that the worker is parked at its first report.
            workerHeld = true;
            QElapsedTimer timer;
            timer.start();
            // The 10-second limit releases the worker even if the test never clears hold.
            while (hold && timer.elapsed() < 10000)
                QThread::msleep(2);
        });
        // Set after the observer is added, so the first worker report is caught.
        hold = true;
    }
    // The taskbar ends with no progress and no task, whatever the ending.
    void ExpectProgressCleared()
    {
        const std::vector<std::uint8_t> states = States();
        ASSERT_FALSE(states.empty());
        EXPECT_EQ(states.back(), ProgressStates({nvwpbsNoProgress}));
        EXPECT_EQ(progress->Count(), 0);
    }

    // Atomic because the worker thread and the UI thread both read and write these.
    std::atomic<bool> hold{false};
    std::atomic<bool> workerHeld{false};
};

TEST_F(ImportDialogTest, ReadyStepInvitesTheDrop)
{
    MakeDialog();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("添加素材"));
    ExpectShown(*dialog, kReady);
}

TEST_F(ImportDialogTest, ADroppedFolderAndFilesGoThroughEveryStepIntoTheLibrary)
{
    MakeDialog();
    const QStringList themes = MakePackages("drop/folder", 3, ImportCat::Theme);
    const QString works = MakePackage("drop/a.pptx", ImportCat::Works);
    const QString loose = MakePackage("drop/b.pptx");
    const QString text = tmp.write("drop/notes.txt", "no package");

    // A folder, two packages and a text file are dropped together. The listed step counts two
    // files and one folder, so the text file is left out.
    const DropResult drop = DropPaths({tmp.file("drop/folder"), works, loose, text});
    EXPECT_TRUE(drop.entered);
    EXPECT_TRUE(drop.dropped);
    EXPECT_EQ(drop.action, Qt::CopyAction);
    ASSERT_TRUE(WaitFor([this] { return dialog->StepIndex() == 1; }));
    ExpectShown(*dialog, Listed(2, 1));

    HoldWorkerAtStart();
    Click(dialog->imgbtnGo);
    // Until the worker is parked, the dialog may not yet show the working step.
    ASSERT_TRUE(WaitFor([this] { return workerHeld.load(); }));
    ExpectShown(*dialog, kWorking);
    EXPECT_FALSE(dialog->btnWindowClose->isEnabled());
    // Releasing the worker lets the import run to its end.
    hold = false;
    ASSERT_TRUE(WaitForEnd());

    // The total is five: three themes from the folder, plus the Works package and the one without
    // a category.
    ExpectShown(*dialog, Finished("共计 5 个"));
    // Each package lands in the level-1 folder of its category: themes in 0, Works in 4, and the
    // one without a category in 5.
    EXPECT_EQ(PackagesUnder(Level1Dir(0)), (QStringList{"p000.pptx", "p001.pptx", "p002.pptx"}));
    EXPECT_EQ(PackagesUnder(Level1Dir(4)), QStringList{"a.pptx"});
    EXPECT_EQ(PackagesUnder(Level1Dir(5)), QStringList{"b.pptx"});
    EXPECT_EQ(IndexedFiles().size(), 5);
    for (const QString& source : themes + QStringList{works, loose})
        EXPECT_TRUE(QFile::exists(source)) << "an import copies";
    EXPECT_TRUE(Contains(States(), nvwpbsNormal));
    ExpectProgressCleared();

    // The button shows 继续添加 on the finished step; it clears the manager's lists and returns to the
    // ready step.
    Click(dialog->imgbtnGo); // 继续添加
    ExpectShown(*dialog, kReady);
    EXPECT_TRUE(mgr->FileList().empty());
    EXPECT_TRUE(mgr->DirList().isEmpty());
}

TEST_F(ImportDialogTest, TheBinLinkShowsTheBinWithoutFiltersAndClosesWithOk)
{
    MakeDialog();
    // Filters are set beforehand, so the link's effect on them can be seen.
    view.SetIsFilterMode(true);
    view.SetFilterLevel2Index(1, 2);
    DropPaths({MakePackage("drop/loose.pptx")});
    ASSERT_TRUE(WaitFor([this] { return dialog->StepIndex() == 1; }));
    Click(dialog->imgbtnGo);
    ASSERT_TRUE(WaitFor([this] { return dialog->StepIndex() == 3; }));
    // On the finished step, the link closes the dialog with C_ModalOK. It also leaves the view on
    // level-1 selection 100 with filter mode off and no filter.
    Click(dialog->lblBtnCMD);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), TfrmDialogBase::C_ModalOK);
    EXPECT_EQ(view.Level1SelectIndex(), 100);
    EXPECT_FALSE(view.IsFilterMode());
    EXPECT_TRUE(view.IsEmptyFilter());
}

// ---------------------------------------------------------------------------------
// Drops as file managers deliver them.

struct DropCase
{
    // One row of the drop test: the addresses to drop, whether the dialog accepts them, the step
    // expected after the drop, and the files and folders it should list.
    const char* name;
    std::function<QList<QUrl>(const TempDir&)> urls;
    bool entered;
    int step; // 0 when the drop is refused
    int files;
    int folders;
};

// Writes count packages named p000.pptx, p001.pptx and so on, red and with no category, and
// returns their file addresses.
QList<QUrl> Packages(const TempDir& tmp, const QString& folder, int count)
{
    QList<QUrl> urls;
    for (int i = 0; i < count; ++i) {
        const QString file = tmp.file(QStringLiteral("%1/p%2.pptx").arg(folder).arg(i, 3, 10, QLatin1Char('0')));
        EXPECT_TRUE(SaveClassifiedPackage(file, {}, Qt::red));
        urls << QUrl::fromLocalFile(file);
    }
    return urls;
}

QList<QUrl> OddPaths(const TempDir& tmp)
{
    // A path of some 300 characters, a back slash and URL characters in names, a link
    // to nothing, and an address no copy can read.
    QString deep = tmp.file("odd");
    // Appends long folder names until the path passes 280 characters. The file name added below
    // pushes the first path to 300 or more, which the check after the loop confirms.
    while (deep.size() < 280)
        deep += QStringLiteral("/folder-with-a-rather-long-name");
    QList<QUrl> urls;
    for (const QString& file : {deep + "/long.pptx", tmp.file("odd/a\\b.pptx"), tmp.file("odd/#1%.pptx")}) {
        EXPECT_TRUE(SaveClassifiedPackage(file, {}, Qt::red)) << file.toStdString();
        urls << QUrl::fromLocalFile(file);
    }
    EXPECT_GE(urls.first().toLocalFile().size(), 300);
    const QString dangling = tmp.file("odd/dangling.pptx");
    // A symbolic link whose target was never written.
    QFile::link(tmp.file("odd/nowhere.pptx"), dangling);
    // The expected count of three shows that the dangling link and the sftp address are left out
    // of the list.
    urls << QUrl::fromLocalFile(dangling) << QUrl(QStringLiteral("sftp://host/share/remote.pptx"));
    return urls;
}

class ImportDropTest : public ImportDialogFixture, public testing::WithParamInterface<DropCase>
{
};

TEST_P(ImportDropTest, TheDialogListsWhatCanBeImported)
{
    const DropCase& c = GetParam();
    MakeDialog();
    // A drop lands only where it was entered, so dropped is expected to match entered.
    const DropResult drop = Drop(c.urls(tmp));
    EXPECT_EQ(drop.entered, c.entered);
    EXPECT_EQ(drop.dropped, c.entered);
    if (c.entered) {
        EXPECT_EQ(drop.action, Qt::CopyAction);
    }
    // A refused drop leaves the dialog on step 0, so the wait ends at once.
    ASSERT_TRUE(WaitFor([&] { return dialog->StepIndex() == c.step; }));
    if (c.step == 1) {
        ExpectShown(*dialog, Listed(c.files, c.folders));
        EXPECT_EQ(static_cast<int>(mgr->FileList().size()), c.files);
        EXPECT_EQ(mgr->DirList().size(), c.folders);
    } else if (c.step == 101) {
        // Step 101: the whole drop is rejected with a retry button and no link, and retry leads
        // back to the ready step.
        ExpectShown(*dialog, {101, "抱歉，每次最多可导入100个素材文件！", "请重新选择素材文件", "重新添加", false,
                              "重新添加", true, false, false, false});
        EXPECT_TRUE(mgr->FileList().empty()) << "the whole drop is discarded";
        Click(dialog->imgbtnGo);
        ExpectShown(*dialog, kReady);
    } else {
        ExpectShown(*dialog, kReady);
    }
}

// Exactly 100 packages are listed, while 101 reject the whole drop. Text files do not count toward
// the 100. A dropped folder counts as one folder whatever it holds. A drop with nothing importable
// is still accepted and listed as empty. Only a drop made up entirely of remote addresses is
// refused.
INSTANTIATE_TEST_SUITE_P(
    Drops, ImportDropTest,
    testing::Values(
        DropCase{"Exactly100", [](const TempDir& t) { return Packages(t, "hundred", 100); }, true, 1, 100, 0},
        DropCase{"Over100", [](const TempDir& t) { return Packages(t, "many", 101); }, true, 101, 0, 0},
        DropCase{"Packages100AndText50",
                 [](const TempDir& t) {
                     QList<QUrl> urls = Packages(t, "mixed", 100);
                     for (int i = 0; i < 50; ++i)
                         urls << QUrl::fromLocalFile(t.write(QStringLiteral("mixed/n%1.txt").arg(i), "text"));
                     return urls;
                 },
                 true, 1, 100, 0},
        DropCase{"AFolderOfPackagesIsNotLimited",
                 [](const TempDir& t) {
                     // The packages are written two levels down, but only the top folder is
                     // dropped.
                     Packages(t, "big/inner", 120);
                     return QList<QUrl>{QUrl::fromLocalFile(t.file("big"))};
                 },
                 true, 1, 0, 1},
        DropCase{"FilesFoldersAndText",
                 [](const TempDir& t) {
                     QList<QUrl> urls = Packages(t, "m", 2);
                     Packages(t, "m/sub", 1);
                     return urls << QUrl::fromLocalFile(t.file("m/sub"))
                                 << QUrl::fromLocalFile(t.write("m/readme.txt", "text"));
                 },
                 true, 1, 2, 1},
        DropCase{"OddPathsAreTakenWholeAndMissingOnesLeftOut", OddPaths, true, 1, 3, 0},
        DropCase{"NothingImportable",
                 [](const TempDir& t) { return QList<QUrl>{QUrl::fromLocalFile(t.write("only.txt", "text"))}; }, true,
                 1, 0, 0},
        DropCase{"OnlyRemoteAddressesAreRefused",
                 [](const TempDir&) {
                     return QList<QUrl>{QUrl(QStringLiteral("sftp://host/a.pptx")),
                                        QUrl(QStringLiteral("https://example.org/b.pptx"))};
                 },
                 false, 0, 0, 0}),
    [](const testing::TestParamInfo<DropCase>& info) { return std::string(info.param.name); });

TEST_F(ImportDialogTest, ASecondDropWaitsUntilTheListIsStartedAgain)
{
    MakeDialog();
    DropPaths({MakePackage("one/a.pptx")});
    ASSERT_TRUE(WaitFor([this] { return dialog->StepIndex() == 1; }));
    // With a list already made, a further drop is not taken and the list stays as it was.
    EXPECT_FALSE(DropPaths({MakePackage("two/b.pptx")}).dropped);
    ExpectShown(*dialog, Listed(1, 0));
    // The link on the listed step clears the list and returns to step 0, after which the same file
    // is accepted.
    Click(dialog->lblBtnCMD); // 重新添加
    ExpectShown(*dialog, kReady);
    EXPECT_TRUE(mgr->FileList().empty());
    EXPECT_TRUE(DropPaths({tmp.file("two/b.pptx")}).dropped);
    ASSERT_TRUE(WaitFor([this] { return dialog->StepIndex() == 1; }));
    ExpectShown(*dialog, Listed(1, 0));
}

TEST_F(ImportDialogTest, TheFolderDialogAddsTheChosenFolderAndCancelChangesNothing)
{
    MakeDialog();
    MakePackages("picked", 2);
    Click(dialog->lblBtnCMD);
    EXPECT_EQ(prompts, QStringList{"请选择文件夹"});
    ExpectShown(*dialog, kReady); // cancelled

    chosenFolder = tmp.file("picked");
    Click(dialog->lblBtnCMD);
    // The folder is listed as one folder without its packages being counted. The finished step
    // still reports the two it held.
    ExpectShown(*dialog, Listed(0, 1));
    Click(dialog->imgbtnGo);
    ASSERT_TRUE(WaitFor([this] { return dialog->StepIndex() == 3; }));
    ExpectShown(*dialog, Finished("共计 2 个"));
}

TEST_F(ImportDialogTest, AStopDuringTheCopiesTakesThemAllBackAndStartsAgain)
{
    constexpr int packages = 30;
    const QStringList sources = MakePackages("drop", packages, ImportCat::Works);
    MakeDialog();
    chosenFolder = tmp.file("drop");
    Click(dialog->lblBtnCMD);
    ASSERT_EQ(dialog->StepIndex(), 1);

    // The worker waits in the copy phase, a few copies made, until the stop arrives.
    std::atomic<bool> copying{false};
    const std::thread::id ui = std::this_thread::get_id();
    const QString target = Level1Dir(4);
    // The worker is held once, after at least two copies have reached the Works folder. It waits
    // there until the manager reports a stop, or for 10 seconds at most.
    progress->AddObserver([&, ui](const ProgressSnapshot&) {
        if (std::this_thread::get_id() == ui || copying)
            return;
        if (QDir(target).entryList(QDir::Files).size() < 2)
            return;
        copying = true;
        QElapsedTimer timer;
        timer.start();
        while (!mgr->CopyToPathStop() && timer.elapsed() < 10000)
            QThread::msleep(2);
    });
    Click(dialog->imgbtnGo);
    ASSERT_TRUE(WaitFor([&] { return copying.load(); }));
    QTest::qWait(QApplication::doubleClickInterval() + 20); // a stop is no second click of go
    Click(dialog->imgbtnStop);
    // Stop is disabled as soon as it is clicked.
    EXPECT_FALSE(dialog->imgbtnStop->isEnabled());
    ASSERT_TRUE(WaitForEnd());

    // After a stop, the dialog is back at step 0 with its list cleared. The library and index are
    // empty again, every source remains, and the taskbar showed the paused state before it was
    // cleared.
    ExpectShown(*dialog, kReady);
    EXPECT_TRUE(dialog->StoppedForm());
    EXPECT_TRUE(mgr->FileList().empty());
    EXPECT_TRUE(PackagesUnder(Root()).isEmpty()) << "every copy taken back";
    EXPECT_TRUE(IndexedFiles().isEmpty());
    for (const QString& source : sources)
        EXPECT_TRUE(QFile::exists(source));
    EXPECT_TRUE(Contains(States(), nvwpbsPaused)) << "the taskbar showed the stop";
    ExpectProgressCleared();
}

TEST_F(ImportDialogTest, AFolderWithoutPackagesEndsFinishedWithNone)
{
    MakeDialog();
    tmp.write("empty/readme.txt", "no package here");
    chosenFolder = tmp.file("empty");
    Click(dialog->lblBtnCMD);
    // A folder is listed even though it holds no packages, so go is offered.
    ExpectShown(*dialog, Listed(0, 1));
    Click(dialog->imgbtnGo);
    ASSERT_TRUE(WaitFor([this] { return dialog->StepIndex() != 1 && !dialog->IsWorking(); }));
    // The import finishes normally with a total of zero rather than ending in the error step.
    ExpectShown(*dialog, Finished("共计 0 个"));
    EXPECT_TRUE(IndexedFiles().isEmpty());
}
