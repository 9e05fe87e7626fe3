// Rating by keys: 0-5 on the grid's selection write that star level through
// the star dialog's operation (200 clips, past the dialogs' limit of 100),
// with its stop; Ctrl+Z then puts every package back byte for byte and every
// row as it was.
#include "TagStarFixture.h"

#include "controls/NV_ImageButton.h"
#include "controls/NV_ImageGrids.h"
#include "controls/NV_ImageGrids_Item_ThumbnailXing.h"
#include "index/NV_DB_FieldValue_Tag.h"
#include "library/NV_PPTControlCenter.h"
#include "windows/frmLevelXing.h"
#include "windows/frmMainForm.h"
#include "windows/frmUndoWrite.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QWindow>

namespace {

class RatingKeysTest : public TagStarFixture
{
protected:
    void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        // Keys reach the shortcuts of the active window only.
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        QTest::keyClick(form->windowHandle(), key, modifiers);
    }
    QStringList allFiles() const
    {
        QList<int> rows;
        for (int i = 0; i < kRateClips; ++i)
            rows << i;
        return filesOf(rows);
    }
    static int countWithStars(const QStringList& files, const QString& text)
    {
        int count = 0;
        for (const QString& file : files)
            count += keywordsOf(file).contains(text) ? 1 : 0;
        return count;
    }
};

} // namespace

TEST_F(RatingKeysTest, NumberKeysRateTheSelectionAndCtrlZTakesItBack)
{
    openView(kRateLevel1);
    ASSERT_EQ(form->Controls().imggridPPTGrid->CellCount(), kRateClips);
    const QStringList files = allFiles();
    QList<QByteArray> unrated;
    for (const QString& file : files)
        unrated << ReadAll(file);

    // Ctrl+A and "4": every one of the 200, no dialog to answer.
    form->Controls().imggridPPTGrid->setFocus();
    pressKey(Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(form->Controls().imggridPPTGrid->SelectItemList().Count(), kRateClips);
    bool sawBusy = false;
    ASSERT_TRUE(whileOpen<TfrmLevelXing>(
        frmLevelXing, [&] { pressKey(Qt::Key_4); },
        [&](TfrmLevelXing& dialog) {
            sawBusy = dialog.lblBtnCMD->text() == QStringLiteral("正在更改标星，请稍候...");
            // Closes by itself once every clip is written.
        }));
    EXPECT_TRUE(sawBusy);
    EXPECT_EQ(countWithStars(files, QString::fromUtf8("XJ-四级")), kRateClips);
    waitListed();
    for (int i = 0; i < kRateClips; i += 37)
        EXPECT_EQ(storedRow(files[i])->XingLevel, 4) << i;
    EXPECT_EQ(form->Controls().imggridPPTGrid->ItemThumbXing(kRateClips - 1)->XingLevel(), 4);

    // Ctrl+Z: the 200 packages as they were before "4", byte for byte, and their rows.
    ASSERT_TRUE(whileOpen<TfrmUndoWrite>(
        frmUndoWrite, [&] { pressKey(Qt::Key_Z, Qt::ControlModifier); }, [](TfrmUndoWrite&) {}));
    for (int i = 0; i < kRateClips; ++i)
        EXPECT_EQ(ReadAll(files[i]), unrated[i]) << i;
    for (int i = 0; i < kRateClips; i += 37)
        EXPECT_EQ(storedRow(files[i])->XingLevel, 0) << i;
    waitListed();
    EXPECT_EQ(form->Controls().imggridPPTGrid->ItemThumbXing(0)->XingLevel(), 0);

    // Once: a second Ctrl+Z has nothing left and opens nothing.
    const quint64 generation = form->ViewGeneration();
    pressKey(Qt::Key_Z, Qt::ControlModifier);
    QTest::qWait(100);
    EXPECT_TRUE(frmUndoWrite.isNull());
    EXPECT_EQ(form->ViewGeneration(), generation);
}

TEST_F(RatingKeysTest, AStopKeepsWhatWasWrittenAndSaysHowMany)
{
    openView(kRateLevel1);
    const QStringList files = allFiles();
    form->Controls().imggridPPTGrid->setFocus();
    pressKey(Qt::Key_A, Qt::ControlModifier);
    int done = -1;
    ASSERT_TRUE(whileOpen<TfrmLevelXing>(
        frmLevelXing, [&] { pressKey(Qt::Key_5); },
        [&](TfrmLevelXing& dialog) {
            ASSERT_TRUE(waitFor([&] { return dialog.imgbtnStop->isVisible(); }));
            EXPECT_EQ(dialog.imgbtnStop->Text(), QStringLiteral("终止标星"));
            // Past a double-click's time, so the press counts as a stop.
            QTest::qWait(QApplication::doubleClickInterval() + 50);
            clickIn(dialog, dialog.imgbtnStop);
            ASSERT_TRUE(waitWorkDone(dialog));
            if (frmLevelXing.isNull())
                return; // the write had ended before the press
            done = dialog.LastResult().Done;
            EXPECT_EQ(dialog.StepIndex(), 2);
            EXPECT_EQ(dialog.Line1(), QStringLiteral("已经终止标星"));
            EXPECT_EQ(dialog.Line2(), QStringLiteral("共计 %1 个。成功 %2 个，失败 %3 个。")
                                          .arg(kRateClips)
                                          .arg(done)
                                          .arg(kRateClips - done));
            EXPECT_EQ(dialog.imgbtnGo->Text(), QStringLiteral("确定"));
            clickIn(dialog, dialog.imgbtnGo);
        }));
    const int fives = countWithStars(files, QString::fromUtf8("XJ-五级"));
    if (done >= 0)
        EXPECT_EQ(fives, done) << "what the dialog said is what the packages hold";
    else
        EXPECT_EQ(fives, kRateClips);
    waitListed();
    int shownFives = 0;
    for (int i = 0; i < kRateClips; ++i)
        shownFives += form->Controls().imggridPPTGrid->ItemThumbXing(i)->XingLevel() == 5 ? 1 : 0;
    EXPECT_EQ(shownFives, fives) << "the view shows what was stored";
}
