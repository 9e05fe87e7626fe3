// The search box of the main window: Enter shows the clips of the current
// category whose slides hold the words as the grid's view, Esc goes back to
// the whole category.
#include "WindowFixture.h"

#include "controls/NV_ImageButton.h"
#include "controls/NV_ImageGrids.h"
#include "index/ClipTextIndex.h"
#include "index/NV_DB_Mgr.h"
#include "index/dbfrmDataModule.h"
#include "library/ClipTextWriter.h"
#include "library/NV_PPTControlCenter.h"
#include "library/NV_PPTFile_Mgr.h"
#include "support/ClassifiedPackage.h"
#include "support/SlideDeck.h"
#include "windows/frmMainForm.h"

#include <QDir>
#include <QLineEdit>
#include <QTest>

namespace {

class MainFormSearchTest : public WindowFixture
{
protected:
    // Decks with words in the first category, imported into the suite's library.
    static void importDecks()
    {
        // The library and tmp are shared by the suite, so the two decks are added to the clips
        // already there.
        const QString drop = tmp->file("search-drop");
        QDir().mkpath(drop);
        const std::vector<std::pair<const char*, QString>> decks = {
            {"quarterly.pptx", "Quarterly results"},
            {"market.pptx", QString::fromUtf8("中国市场分析")},
        };
        for (const auto& [name, words] : decks) {
            // Each deck carries the first category's text in its classification and one slide
            // holding the words, plus a thumbnail so it imports like the other clips.
            PackageBuilder builder = ClassifiedPackage({{}, {}, QString::fromUtf8("ZTMB-主题模板"), {}});
            AddSlides(builder, {{{words}, {}}});
            ASSERT_TRUE(builder.AddThumbnail().Save(drop + u'/' + QString::fromUtf8(name)));
        }
        TNV_PPTFile_Mgr& mgr = *centre->PPTFileMgr();
        // Emptying first makes this import cover only the drop folder. A stop flag that stays
        // false lets all phases run, and they must end with Done.
        mgr.Empty();
        mgr.AddFileOrDir(drop);
        const std::atomic<bool> stop{false};
        ASSERT_EQ(mgr.RunImportPhases(stop), TNV_PPTFile_Mgr::ImportOutcome::Done);
    }

    static bool settled(const TfrmMainForm& window)
    {
        // Both must hold together: the listing can be marked finished while a worker still
        // delivers, or the reverse.
        return window.IsListingFinished() && !window.IsGridWorkerRunning();
    }

    static QString onlyCellsFile(const TfrmMainForm& window)
    {
        const TNV_DB_FieldValue_Tag* row = centre->DBMgr()->Items(0);
        // Empty unless the grid holds exactly one cell, so a comparison fails both on the wrong
        // file and on extra cells.
        return window.Controls().imggridPPTGrid->CellCount() == 1 && row ? QFileInfo(row->FileName).fileName()
                                                                         : QString();
    }
};

} // namespace

TEST_F(MainFormSearchTest, EnterShowsTheHitsAndEscGoesBackToTheCategory)
{
    importDecks();
    TfrmMainForm& window = makeForm();
    ASSERT_TRUE(waitFor([&] { return settled(window); }));
    TNV_ImageGrids* grid = window.Controls().imggridPPTGrid;
    // The two decks join the theme category, which adds 2 to its clips.
    ASSERT_EQ(grid->CellCount(), kThemeClips + 2);

    auto* box = window.findChild<QLineEdit*>(QStringLiteral("edtSearch"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    // The generation grows during the Return key handling, before any results arrive.
    const quint64 before = window.ViewGeneration();
    // Upper case against "Quarterly" in the deck, so the match must ignore case.
    QTest::keyClicks(box, QStringLiteral("QUARTERLY"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_GT(window.ViewGeneration(), before);
    // The first search rebuilds the text index from the packages on the worker.
    ASSERT_TRUE(waitFor([&] { return settled(window); }, 60000));
    EXPECT_EQ(onlyCellsFile(window), "quarterly.pptx");
    EXPECT_TRUE(cellsMatchRows(window));

    box->setText(QString::fromUtf8("市场"));
    // The keypad Enter searches as well, here for a CJK substring of the second deck's words.
    QTest::keyClick(box, Qt::Key_Enter);
    ASSERT_TRUE(waitFor([&] { return settled(window) && onlyCellsFile(window) == "market.pptx"; }));

    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_TRUE(box->text().isEmpty());
    // Esc empties the box and brings the whole category back, the two decks included.
    ASSERT_TRUE(waitFor([&] { return settled(window) && grid->CellCount() == kThemeClips + 2; }));
    EXPECT_TRUE(cellsMatchRows(window));
}

TEST_F(MainFormSearchTest, TheBoxTakesTheRoomTheBarLeavesAndCoversNothingShown)
{
    TfrmMainForm& window = makeForm();
    ASSERT_TRUE(waitFor([&] { return settled(window); }));
    auto* box = window.findChild<QLineEdit*>(QStringLiteral("edtSearch"));
    ASSERT_NE(box, nullptr);
    const TMainFormControls& c = window.Controls();
    const auto coversNothing = [&] {
        // Only direct siblings count, and only visible ones, because hidden widgets may keep
        // geometry that overlaps the box.
        for (const QWidget* sibling :
             box->parentWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (sibling != box && sibling->isVisible() && sibling->geometry().intersects(box->geometry()))
                return false;
        return true;
    };
    ASSERT_TRUE(waitFor([&] { return coversNothing(); }));
    // The box width in a category view, used as the baseline.
    const int inCategory = box->width();

    // The bin view shows the all-clip count and not the level-2 tabs, which frees room for the
    // box.
    click(c.btnNoLevel);
    ASSERT_TRUE(waitFor([&] { return settled(window) && c.lblAllClipCount->isVisible(); }));
    // Without the tabs the box grows into their room, up to a sensible width.
    ASSERT_TRUE(waitFor([&] { return box->width() > inCategory; }));
    EXPECT_TRUE(coversNothing());
    EXPECT_GE(box->width(), 200);

    click(c.btnLevel1[0]);
    ASSERT_TRUE(waitFor([&] { return settled(window) && c.lblLevel2[0]->isVisible(); }));
    // Back in a category, the box returns to exactly its earlier width.
    ASSERT_TRUE(waitFor([&] { return box->width() == inCategory; }));
    EXPECT_TRUE(coversNothing());
}

TEST_F(MainFormSearchTest, ClosedWhileTheTextIndexIsWrittenTheWindowGoesOnlyWhenItIsDone)
{
    TfrmMainForm& window = makeForm();
    ASSERT_TRUE(waitFor([&] { return settled(window); }));
    // An operation whose text is not yet written, as right after an import.
    const std::shared_ptr<ClipTextWriter> writer =
        ClipTextWriter::For(TClipTextIndex::FolderFor(data->ConnectParams()));
    ASSERT_TRUE(writer->BeginOperation());
    // close() refuses while the write runs, but the window hides and remembers that a close is
    // pending.
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isHidden());
    EXPECT_TRUE(window.IsClosePending());
    writer->EndOperation();
    // Once the write ends, the pending close completes and the window stays hidden.
    ASSERT_TRUE(waitFor([&] { return !window.IsClosePending(); }));
    EXPECT_TRUE(window.isHidden());

    // A second start while it waits shows the window again, and it stays.
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(writer->BeginOperation());
    EXPECT_FALSE(window.close());
    // A second start while the write runs must cancel the pending close.
    window.NM_FormShow_SetFocus();
    writer->EndOperation();
    // Waits 600 ms, so a close still pending would have had time to act.
    QTest::qWait(3 * 200);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.IsClosePending());
}
