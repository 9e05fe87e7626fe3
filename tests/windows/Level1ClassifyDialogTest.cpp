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
    FolderRecorder() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~FolderRecorder() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QStringList opened;

public slots:
    void open(const QUrl& url) { opened << url.toLocalFile(); }
};

constexpr int kLogic = 1;

class Level1ClassifyDialog : public ClassifyFixture
{
protected:
    // Imports clips awaiting sorting and opens the dialog on all of them.
    void open(int count)
    {
        clips = importClips("loose", count, C_Level1Index_Other, QString());
        ASSERT_EQ(listFolder(C_Level1Index_Other), count);
        dialog = std::make_unique<TfrmWriteLevel1Flags>(nullptr, *centre, rowsOf(clips));
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }
    void TearDown() override
    {
        releaseWrite();
        dialog.reset();
        ClassifyFixture::TearDown();
    }
    void chooseAndGo(int category)
    {
        click(*dialog, dialog->imgbtnLevel1[static_cast<size_t>(category)]);
        click(*dialog, dialog->imgbtnGo);
    }
    void waitForEnd()
    {
        ASSERT_TRUE(waitFor([this] { return !dialog->IsWorking(); }));
    }

    QStringList clips;
    std::unique_ptr<TfrmWriteLevel1Flags> dialog;
};

} // namespace

TEST_F(Level1ClassifyDialog, ReadyStepOffersTheConfiguredCategoriesAndWaitsForAChoice)
{
    open(1);
    EXPECT_EQ(dialog->Caption(), QStringLiteral("分类标记"));
    EXPECT_EQ(dialog->StepIndex(), TfrmWriteLevel1Flags::C_StepReady);
    const char* names[] = {"主题模板", "逻辑图示", "数据图表", "表格甘特", "演示作品"};
    const int left[] = {34, 107, 180, 253, 326};
    for (size_t index = 0; index < 5; ++index) {
        const TNV_ImageButton* button = dialog->imgbtnLevel1[index];
        EXPECT_TRUE(button->isVisible());
        EXPECT_EQ(button->Text(), QString::fromUtf8(names[index]));
        EXPECT_EQ(button->geometry(), QRect(left[index], 80, 57, 57));
        EXPECT_FALSE(button->IsSelected());
    }
    EXPECT_FALSE(dialog->lblBtnCMD->isVisible());
    EXPECT_TRUE(dialog->imgbtnGo->isVisible());
    EXPECT_EQ(dialog->imgbtnGo->Text(), QStringLiteral("开始分类"));
    EXPECT_TRUE(dialog->Line1().isEmpty());
    EXPECT_TRUE(dialog->Line2().isEmpty());

    // Go without a category does nothing: there is nothing to classify into.
    EXPECT_FALSE(dialog->imgbtnGo->isEnabled());
    click(*dialog, dialog->imgbtnGo);
    QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
    EXPECT_EQ(dialog->StepIndex(), TfrmWriteLevel1Flags::C_StepReady);
    EXPECT_FALSE(dialog->IsWorking());

    // One choice at a time.
    click(*dialog, dialog->imgbtnLevel1[3]);
    click(*dialog, dialog->imgbtnLevel1[1]);
    EXPECT_EQ(dialog->Level1Index(), 1);
    EXPECT_FALSE(dialog->imgbtnLevel1[3]->IsSelected());
    EXPECT_TRUE(dialog->imgbtnGo->isEnabled());
}

TEST_F(Level1ClassifyDialog, MovesTheWritablePackagesAndCountsTheReadOnlyAndTheOpenOneAsFailed)
{
    open(4);
    const QByteArray readOnlyName = QFile::encodeName(clips[1]);
    ASSERT_EQ(::chmod(readOnlyName.constData(), 0444), 0);
    const QByteArray readOnlyBytes = ReadAll(clips[1]);
    // Open in an office suite: moving it would leave the editor saving to the old place.
    QFile lock(FileLockProbe::LibreOfficeLockFileName(clips[3]));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.close();
    const QByteArray openBytes = ReadAll(clips[3]);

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
    EXPECT_EQ(packagesIn(level1Dir(C_Level1Index_Other)),
              (QStringList{QFileInfo(clips[1]).fileName(), QFileInfo(clips[3]).fileName()}));
    // The index agrees with the folders.
    EXPECT_EQ(listFolder(C_Level1Index_Other), 2);
    EXPECT_NE(rowOf(clips[1]), nullptr);
    EXPECT_NE(rowOf(clips[3]), nullptr);
    ASSERT_EQ(listFolder(kLogic), 2);
    EXPECT_EQ(rowOf(level1Dir(kLogic) + "/" + QFileInfo(clips[0]).fileName())->Level1.Code, QStringLiteral("LJTS"));

    click(*dialog, dialog->imgbtnGo);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), TfrmDialogBase::C_ModalOK);
    ::chmod(readOnlyName.constData(), 0644);
}

TEST_F(Level1ClassifyDialog, StopDuringTheWriteKeepsWhatWasMovedAndSaysHowMany)
{
    open(5);
    holdWriteAfter(5, 2);
    chooseAndGo(kLogic);
    ASSERT_TRUE(waitFor([this] { return writeHeld(); }));
    pastDoubleClickTime();
    click(*dialog, dialog->imgbtnStop);
    EXPECT_FALSE(dialog->imgbtnStop->isEnabled());
    releaseWrite();
    waitForEnd();

    EXPECT_EQ(dialog->StepIndex(), TfrmWriteLevel1Flags::C_StepFinished);
    EXPECT_TRUE(dialog->StoppedForm());
    EXPECT_EQ(dialog->Line1(), QStringLiteral("已经终止分类"));
    EXPECT_EQ(dialog->Line2(), QStringLiteral("已完成的共计 2 个"));
    EXPECT_EQ(dialog->imgbtnGo->Text(), QStringLiteral("完成分类"));
    EXPECT_EQ(packagesIn(level1Dir(kLogic)).size(), 2);
    EXPECT_EQ(packagesIn(level1Dir(C_Level1Index_Other)).size(), 3);
    EXPECT_EQ(listFolder(kLogic), 2);
    EXPECT_EQ(listFolder(C_Level1Index_Other), 3);
}

TEST_F(Level1ClassifyDialog, StopPressedAsTheWriteStartsIsNotLost)
{
    open(3);
    std::atomic<bool> atWrite{false};
    std::atomic<bool> go{false};
    dialog->SetBeforeWriteHook([&] {
        atWrite = true;
        while (!go)
            QThread::msleep(2);
    });
    chooseAndGo(kLogic);
    ASSERT_TRUE(waitFor([&] { return atWrite.load(); }));
    pastDoubleClickTime();
    click(*dialog, dialog->imgbtnStop);
    go = true;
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
    FolderRecorder recorder;
    std::atomic<bool> atWrite{false};
    std::atomic<bool> go{false};
    dialog->SetBeforeWriteHook([&] {
        atWrite = true;
        while (!go)
            QThread::msleep(2);
    });
    chooseAndGo(kLogic);
    ASSERT_TRUE(waitFor([&] { return atWrite.load(); }));
    click(*dialog, dialog->lblBtnCMD);
    go = true;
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
