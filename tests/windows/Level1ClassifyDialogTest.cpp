// The level-1 classify dialog driven as a user would on a real library: the
// category buttons, the steps and their texts, the packages moved and their
// core properties read back, read-only and open packages skipped and counted, and a
// stop during the write and just before it.
#include "ClassifyFixture.h"

#include "common/IntegerList.h"
#include "common/NV_LibraryLayout.h"
#include "controls/NV_ImageButton.h"
#include "controls/NV_ImageHTML.h"
#include "index/NV_DB_FieldValue_Tag.h"
#include "library/NV_ClassificationUndo.h"
#include "library/NV_PPTFile_Mgr.h"
#include "platform/FileLockProbe.h"
#include "windows/frmWriteLevel1Flags.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTest>
#include <QUrl>
#include <sys/stat.h>

namespace {

// Takes the folders the dialog hands to the desktop.
class FolderRecorder : public QObject
{
    Q_OBJECT

public:
    // While this object exists, every file URL that QDesktopServices::openUrl receives is routed
    // to the open slot and not to the desktop. The destructor removes the handler again, so a
    // recorder should live on the stack of the one test that uses it.
    FolderRecorder() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~FolderRecorder() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    // Local paths in the order the requests arrived, duplicates kept; a test compares the whole
    // list, so both order and repeats count.
    QStringList opened;

public slots:
    // Qt calls this slot by the name "open" given to setUrlHandler, so the slot name and that
    // string must stay the same.
    void open(const QUrl& url) { opened << url.toLocalFile(); }
};

// Category index used for every classification here: the second button of the ready step, and the
// folder level1Dir(kLogic) that moved packages land in.
constexpr int kLogic = 1;

class Level1ClassifyDialog : public ClassifyFixture
{
protected:
    // Imports clips awaiting sorting and opens the dialog on all of them.
    void open(int count)
    {
        // Clips are imported into the bin folder with an empty category. The assertion checks that
        // the index lists all of them before the dialog opens, so every later count starts from a
        // known number.
        clips = importClips("loose", count, C_Level1Index_Other, QString());
        ASSERT_EQ(listFolder(C_Level1Index_Other), count);
        // The dialog works on the index rows of exactly these clips. It is shown and waited for
        // until exposed, so later mouse and key events reach a mapped window.
        dialog = std::make_unique<TfrmWriteLevel1Flags>(nullptr, *centre, rowsOf(clips));
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }
    void TearDown() override
    {
        // A write held by holdWriteAfter or holdBeforeWrite is released before the dialog is
        // destroyed, so the dialog is never torn down while its worker waits on the hold.
        releaseWrite();
        dialog.reset();
        ClassifyFixture::TearDown();
    }
    void chooseAndGo(int category)
    {
        // The cast is needed because imgbtnLevel1 is indexed by size_t. The category must be
        // picked before Go, because Go stays disabled until a choice is made.
        click(*dialog, dialog->imgbtnLevel1[static_cast<size_t>(category)]);
        click(*dialog, dialog->imgbtnGo);
    }
    void waitForEnd()
    {
        // An ASSERT inside a void helper returns only from the helper, so a test calling this
        // keeps running after a timeout. Its later expectations then report the state that was
        // left.
        ASSERT_TRUE(waitFor([this] { return !dialog->IsWorking(); }));
    }

    // The same file name inside the category folder: a clip at bin/x.pptx is expected at
    // level1Dir(1)/x.pptx after the move.
    QString movedPlace(int clip) const { return level1Dir(kLogic) + "/" + QFileInfo(clips[clip]).fileName(); }
    // Truncates, then writes all the bytes. This plays another program saving over a file, and it
    // fails if fewer bytes than given were written.
    static void overwrite(const QString& file, const QByteArray& bytes)
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(out.write(bytes), bytes.size());
    }

    // Paths of the imported clips in the bin, in import order. Each test's clip indices refer into
    // this list.
    QStringList clips;
    // Owned here; the Ctrl+Z test replaces it, which destroys the dialog that open() built.
    std::unique_ptr<TfrmWriteLevel1Flags> dialog;
};

} // namespace

TEST_F(Level1ClassifyDialog, ReadyStepOffersTheConfiguredCategoriesAndWaitsForAChoice)
{
    // One clip is enough, since this test never starts the work.
    open(1);
    EXPECT_EQ(dialog->Caption(), QStringLiteral("分类标记"));
    EXPECT_EQ(dialog->StepIndex(), TfrmWriteLevel1Flags::C_StepReady);
    const char* names[] = {"主题模板", "逻辑图示", "数据图表", "表格甘特", "演示作品"};
    // The buttons are 57 pixels square and their left edges are 73 apart, so each gap is 16
    // pixels: 34+57+16 = 107.
    const int left[] = {34, 107, 180, 253, 326};
    for (size_t index = 0; index < 5; ++index) {
        const TNV_ImageButton* button = dialog->imgbtnLevel1[index];
        EXPECT_TRUE(button->isVisible());
        EXPECT_EQ(button->Text(), QString::fromUtf8(names[index]));
        EXPECT_EQ(button->geometry(), QRect(left[index], 80, 57, 57));
        // No category is preselected, whatever was chosen before.
        EXPECT_FALSE(button->IsSelected());
    }
    // The command label stays hidden on the ready step; it appears in the working and finished
    // steps.
    EXPECT_FALSE(dialog->lblBtnCMD->isVisible());
    EXPECT_TRUE(dialog->imgbtnGo->isVisible());
    EXPECT_EQ(dialog->imgbtnGo->Text(), QStringLiteral("开始分类"));
    EXPECT_TRUE(dialog->Line1().isEmpty());
    EXPECT_TRUE(dialog->Line2().isEmpty());

    // Go without a category does nothing: there is nothing to classify into.
    EXPECT_FALSE(dialog->imgbtnGo->isEnabled());
    // Neither a mouse click nor Return starts work while Go is disabled, so the step stays Ready
    // and no worker runs.
    click(*dialog, dialog->imgbtnGo);
    QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
    EXPECT_EQ(dialog->StepIndex(), TfrmWriteLevel1Flags::C_StepReady);
    EXPECT_FALSE(dialog->IsWorking());

    // One choice at a time.
    click(*dialog, dialog->imgbtnLevel1[3]);
    // Choosing 1 after 3 clears 3, and Level1Index reports only the last choice.
    click(*dialog, dialog->imgbtnLevel1[1]);
    EXPECT_EQ(dialog->Level1Index(), 1);
    EXPECT_FALSE(dialog->imgbtnLevel1[3]->IsSelected());
    EXPECT_TRUE(dialog->imgbtnGo->isEnabled());
}

TEST_F(Level1ClassifyDialog, MovesTheWritablePackagesAndCountsTheReadOnlyAndTheOpenOneAsFailed)
{
    // Four clips: 0 and 2 can move, 1 is made read-only and 3 is made to look open, which gives
    // two successes and two failures.
    open(4);
    const QByteArray readOnlyName = QFile::encodeName(clips[1]);
    // Mode 0444 takes away write permission from everyone. The end of the test sets it back to
    // 0644.
    ASSERT_EQ(::chmod(readOnlyName.constData(), 0444), 0);
    // The bytes are kept to show later that the failed move left the content as it was.
    const QByteArray readOnlyBytes = ReadAll(clips[1]);
    // Open in an office suite: moving it would leave the editor saving to the old place.
    QFile lock(FileLockProbe::LibreOfficeLockFileName(clips[3]));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.close();
    const QByteArray openBytes = ReadAll(clips[3]);

    // The working-step checks run before waitForEnd, so the dialog switches its step within the Go
    // click while the moves go on in the background.
    chooseAndGo(kLogic);
    EXPECT_EQ(dialog->StepIndex(), TfrmWriteLevel1Flags::C_StepWorking);
    EXPECT_EQ(dialog->lblBtnCMD->text(), QStringLiteral("分类标记中，请稍候......"));
    EXPECT_TRUE(dialog->lblBtnCMD->isVisible());
    EXPECT_EQ(dialog->imgbtnStop->Text(), QStringLiteral("终止分类"));
    EXPECT_TRUE(dialog->imgHtml->isVisible());
    EXPECT_FALSE(dialog->imgbtnLevel1[0]->isVisible());
    waitForEnd();

    EXPECT_EQ(dialog->StepIndex(), TfrmWriteLevel1Flags::C_StepFinished);
    EXPECT_FALSE(dialog->StoppedForm());
    EXPECT_EQ(dialog->Line1(), QStringLiteral("已经完成素材分类标记"));
    // Total 4; successes are clips 0 and 2, failures are read-only clip 1 and open clip 3.
    EXPECT_EQ(dialog->Line2(), QStringLiteral("共计 4 个。成功 2 个，失败 2 个。"));
    EXPECT_EQ(dialog->lblBtnCMD->text(), QStringLiteral("打开暂待整理文件夹"));
    EXPECT_TRUE(dialog->lblBtnCMD->isVisible());
    EXPECT_EQ(dialog->imgbtnGo->Text(), QStringLiteral("完成分类"));
    EXPECT_FALSE(dialog->imgbtnLevel1[0]->isVisible());
    EXPECT_EQ(dialog->WriteCount(), 2);

    // The packages moved and carry their category; the read-only one stayed as it was.
    for (const int moved : {0, 2}) {
        const QString place = level1Dir(kLogic) + "/" + QFileInfo(clips[moved]).fileName();
        EXPECT_FALSE(QFileInfo::exists(clips[moved]));
        EXPECT_EQ(coreTexts(place)[2], ShippedCategory::Logic) << place.toStdString();
    }
    EXPECT_EQ(ReadAll(clips[1]), readOnlyBytes);
    EXPECT_EQ(ReadAll(clips[3]), openBytes);
    // The bin folder keeps exactly the two failed packages, and the index agrees: two rows in the
    // bin and two in the category.
    EXPECT_EQ(packagesIn(level1Dir(C_Level1Index_Other)),
              (QStringList{QFileInfo(clips[1]).fileName(), QFileInfo(clips[3]).fileName()}));
    // The index agrees with the folders.
    EXPECT_EQ(listFolder(C_Level1Index_Other), 2);
    EXPECT_NE(rowOf(clips[1]), nullptr);
    EXPECT_NE(rowOf(clips[3]), nullptr);
    ASSERT_EQ(listFolder(kLogic), 2);
    // The moved row's Level1.Code is the category's code from the index, and it is read at the new
    // path.
    EXPECT_EQ(rowOf(level1Dir(kLogic) + "/" + QFileInfo(clips[0]).fileName())->Level1.Code, QStringLiteral("LJTS"));

    // In the finished step Go closes the dialog with ModalOK. Esc, in the link test, gives
    // ModalCancel.
    click(*dialog, dialog->imgbtnGo);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), TfrmDialogBase::C_ModalOK);
    ::chmod(readOnlyName.constData(), 0644);
}

TEST_F(Level1ClassifyDialog, StopDuringTheWriteKeepsWhatWasMovedAndSaysHowMany)
{
    open(5);
    // The write pauses with two of the five packages done, as the later counts of 2 moved and 3
    // left show.
    holdWriteAfter(5, 2);
    chooseAndGo(kLogic);
    ASSERT_TRUE(waitFor([this] { return writeHeld(); }));
    // Waits out the double-click interval, so the Stop click, which comes soon after the Go click,
    // counts as a separate single click.
    pastDoubleClickTime();
    click(*dialog, dialog->imgbtnStop);
    // Stop disables itself at once, while the held write is still pending: stopping is a request
    // that the worker honours later.
    EXPECT_FALSE(dialog->imgbtnStop->isEnabled());
    // Once released, the worker ends the write in progress and then stops, so none of the
    // remaining three moves.
    releaseWrite();
    waitForEnd();

    EXPECT_EQ(dialog->StepIndex(), TfrmWriteLevel1Flags::C_StepFinished);
    EXPECT_TRUE(dialog->StoppedForm());
    EXPECT_EQ(dialog->Line1(), QStringLiteral("已经终止分类"));
    EXPECT_EQ(dialog->Line2(), QStringLiteral("已完成的共计 2 个"));
    EXPECT_EQ(dialog->imgbtnGo->Text(), QStringLiteral("完成分类"));
    // Folders and index agree: the two done are in the category and the other three are still in
    // the bin.
    EXPECT_EQ(packagesIn(level1Dir(kLogic)).size(), 2);
    EXPECT_EQ(packagesIn(level1Dir(C_Level1Index_Other)).size(), 3);
    EXPECT_EQ(listFolder(kLogic), 2);
    EXPECT_EQ(listFolder(C_Level1Index_Other), 3);
}

TEST_F(Level1ClassifyDialog, StopPressedAsTheWriteStartsIsNotLost)
{
    open(3);
    // The hook must be set before Go. holdBeforeWrite blocks the worker just before it writes its
    // first package.
    dialog->SetBeforeWriteHook(holdBeforeWrite());
    chooseAndGo(kLogic);
    ASSERT_TRUE(waitFor([this] { return writeHeld(); }));
    pastDoubleClickTime();
    // Stop arrives while the hook holds the worker. The expected result is zero moved, so the
    // worker must check for a stop after the hook returns and before it writes anything.
    click(*dialog, dialog->imgbtnStop);
    releaseWrite();
    waitForEnd();

    EXPECT_TRUE(dialog->StoppedForm());
    EXPECT_EQ(dialog->Line1(), QStringLiteral("已经终止分类"));
    EXPECT_EQ(dialog->Line2(), QStringLiteral("已完成的共计 0 个"));
    EXPECT_EQ(packagesIn(level1Dir(C_Level1Index_Other)).size(), 3);
    EXPECT_TRUE(packagesIn(level1Dir(kLogic)).isEmpty());
}

TEST_F(Level1ClassifyDialog, TheLinkOpensTheBinFolderAlsoWhileWorking)
{
    open(2);
    // Created after open(), so only the dialog's own requests in this test are recorded. It
    // unregisters when the test ends.
    FolderRecorder recorder;
    dialog->SetBeforeWriteHook(holdBeforeWrite());
    chooseAndGo(kLogic);
    ASSERT_TRUE(waitFor([this] { return writeHeld(); }));
    // One click while held in the working step and one in the finished step; each opens the bin
    // folder, which gives two equal entries.
    click(*dialog, dialog->lblBtnCMD);
    releaseWrite();
    waitForEnd();
    click(*dialog, dialog->lblBtnCMD);
    const QString bin = level1Dir(C_Level1Index_Other);
    EXPECT_EQ(recorder.opened, (QStringList{bin, bin}));
    // Esc closes once the work is done.
    QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), TfrmDialogBase::C_ModalCancel);
}

#include "Level1ClassifyDialogTest.moc"

TEST_F(Level1ClassifyDialog, CtrlZPutsTheMovedPackagesBackIntoTheBinWithTheirRows)
{
    // The dialog open() builds here is replaced further on by one built after the star write.
    open(3);
    // An earlier star write: the category write replaces it as what Ctrl+Z takes back.
    int changed = 0;
    int written = 0;
    // Sets the star level of each row to 3. Returning true lets every row be written, and the out
    // counts report how many rows changed and how many were written.
    ASSERT_TRUE(mgr().ClassificationUndo()->Write(
        rowsOf(clips),
        [](TNV_DB_FieldValue_Tag& row) {
            row.SetXingLevel(3);
            return true;
        },
        changed, written));
    ASSERT_EQ(written, 3);
    // Bytes after the star write: what the files must be again once the category write is undone.
    QList<QByteArray> before;
    for (const QString& clip : clips)
        before << ReadAll(clip);
    ASSERT_EQ(listFolder(C_Level1Index_Other), 3);
    // The bin's code, read before the category write, so it can be compared with the rows after
    // the undo.
    const QString binCode = rowOf(clips[0])->Level1.Code;
    // A fresh dialog built from the rows as they are after the star write.
    dialog = std::make_unique<TfrmWriteLevel1Flags>(nullptr, *centre, rowsOf(clips));
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    chooseAndGo(kLogic);
    waitForEnd();
    ASSERT_EQ(dialog->WriteCount(), 3);
    ASSERT_EQ(listFolder(C_Level1Index_Other), 0);
    // Three undo entries, one per moved package.
    ASSERT_EQ(mgr().ClassificationUndo()->UndoCount(), 3);

    // Returns true here because every package came back; the next test shows false when some stay.
    EXPECT_TRUE(undoLastWrite());
    for (int i = 0; i < clips.size(); ++i) {
        // Byte equality proves the undo returns the files as they were after the star write, stars
        // included.
        EXPECT_EQ(ReadAll(clips[i]), before[i]) << i;
        EXPECT_FALSE(QFileInfo::exists(movedPlace(i))) << i;
    }
    EXPECT_TRUE(packagesIn(level1Dir(kLogic)).isEmpty());
    EXPECT_EQ(listFolder(kLogic), 0);
    // The bin's view lists them again, uncategorised, with the stars of the earlier write.
    ASSERT_EQ(listFolder(C_Level1Index_Other), 3);
    for (const QString& clip : clips) {
        const TNV_DB_FieldValue_Tag* row = rowOf(clip);
        ASSERT_NE(row, nullptr) << clip.toStdString();
        EXPECT_EQ(row->Level1.Code, binCode) << clip.toStdString();
        EXPECT_EQ(row->XingLevel, 3) << clip.toStdString();
    }
    // After one undo nothing else can be undone, so the earlier star write does not come back as
    // undoable.
    EXPECT_FALSE(mgr().ClassificationUndo()->CanUndo()) << "once";
}

TEST_F(Level1ClassifyDialog, CtrlZLeavesAPackageChangedSinceOrWhoseOldPlaceIsTaken)
{
    open(3);
    // Clip 2 is left alone and should come back whole.
    const QByteArray untouched = ReadAll(clips[2]);
    chooseAndGo(kLogic);
    waitForEnd();
    ASSERT_EQ(dialog->WriteCount(), 3);
    // Another program saves clip 0 in its new place, and a new file takes clip 1's old name.
    const QByteArray theirs = ReadAll(movedPlace(0)) + QByteArray(16, '\0');
    overwrite(movedPlace(0), theirs);
    const QByteArray newcomer("another file under the old name");
    // A different file now holds clip 1's old path, and the undo must not write over it.
    overwrite(clips[1], newcomer);
    // Kept to show that clip 1 also stays unchanged in its new place.
    const QByteArray moved1 = ReadAll(movedPlace(1));

    // False because two of the three packages could not come back.
    EXPECT_FALSE(undoLastWrite()) << "the dialog tells that not everything came back";
    EXPECT_EQ(ReadAll(movedPlace(0)), theirs);
    EXPECT_FALSE(QFileInfo::exists(clips[0]));
    EXPECT_EQ(ReadAll(clips[1]), newcomer);
    EXPECT_EQ(ReadAll(movedPlace(1)), moved1);
    EXPECT_EQ(ReadAll(clips[2]), untouched);
    EXPECT_FALSE(QFileInfo::exists(movedPlace(2)));
    // The two that stayed keep their rows in the category.
    ASSERT_EQ(listFolder(kLogic), 2);
    for (const int stayed : {0, 1}) {
        const TNV_DB_FieldValue_Tag* row = rowOf(movedPlace(stayed));
        ASSERT_NE(row, nullptr) << stayed;
        EXPECT_EQ(row->Level1.Code, QStringLiteral("LJTS")) << stayed;
    }
    ASSERT_EQ(listFolder(C_Level1Index_Other), 1);
    EXPECT_NE(rowOf(clips[2]), nullptr);
}
