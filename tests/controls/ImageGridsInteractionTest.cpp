// Thumbnail grid driven by real pointer, wheel and key events: selection,
// rubber band, slider drag, events to the owner, and repaints only on change.
#include "controls/ControlTestSupport.h"
#include "controls/MouseEventRecorder.h"
#include "controls/NV_ImageGrids.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// One call of the owner's cell mouse handler, holding the cell index, the message code and the
// rectangle it was given.
struct CellEvent
{
    int index;
    int msg;
    QRect rect;
};

// Fixture: a shown default grid with 17 cells that records every cell mouse event the owner
// handler receives.
class ImageGridsInteraction : public testing::Test
{
protected:
    void SetUp() override
    {
        // The fatal-failure check ends SetUp if the helper's own assertions fail, so no test runs
        // on a grid that was set up wrongly.
        ASSERT_NO_FATAL_FAILURE(SetUpDefaultImageGrid(grid));
        // 17 cells make four full rows plus one cell in a fifth row. Five rows are one more than
        // fit, so the grid has exactly one row to scroll.
        Fill(17);
        grid.SetOnImageGrids_Item_MouseEvent(
            [this](TNV_ImageGrids*, const QRect& rect, int index, int msg, int, int, TShiftState) {
                events.push_back({index, msg, rect});
                return true;
            });
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }
    // Clears the grid before adding, so calling it again replaces the cells instead of appending
    // to them.
    void Fill(int count)
    {
        grid.ClearCells();
        for (int i = 0; i < count; ++i)
            grid.AddCell();
    }
    // The middle of a cell's thumbnail and of its star row (first page, 4 columns).
    static QPoint Thumb(int index) { return QPoint(kLefts[index % 4] + 90, 4 + 144 * (index / 4) + 60); }
    // Cells are 144 pixels apart vertically (140 tall plus a 4-pixel gap), starting at y = 4. The
    // star row's middle is 133 below a cell's top. For example, Stars(5) is (292, 281).
    static QPoint Stars(int index) { return QPoint(kLefts[index % 4] + 90, 4 + 144 * (index / 4) + 133); }
    // A full left press and release at p with the given modifiers.
    void Click(const QPoint& p, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::mouseClick(&grid, Qt::LeftButton, mods, p);
    }
    std::vector<std::int32_t> Selected() const { return grid.SelectItemList().ToVector(); }
    // Sends one vertical wheel step at (100, 100) synchronously. 120 is one notch, and a negative
    // delta scrolls down toward higher rows.
    void Wheel(int delta)
    {
        QWheelEvent event(QPointF(100, 100), grid.mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&grid, &event);
    }

    // Column lefts, 200 apart, matching the cell rectangles the layout tests check.
    static constexpr int kLefts[4] = {2, 202, 402, 602};
    // x = 190 is past column 0's right edge at 182, and y = 146 lies between row 0's bottom (144)
    // and row 1's top (148).
    const QPoint kEmptySpace{190, 146}; // the gap between cells 0, 1, 4 and 5
    TNV_ImageGrids grid;
    std::vector<CellEvent> events;
};

// A plain click toggles only the clicked cell and leaves earlier selections alone.
TEST_F(ImageGridsInteraction, PlainClickTogglesOneCellAndKeepsTheOthers)
{
    Click(Thumb(2));
    Click(Thumb(5));
    EXPECT_EQ(Selected(), (std::vector<std::int32_t>{2, 5}));
    Click(Thumb(2));
    EXPECT_EQ(Selected(), (std::vector<std::int32_t>{5}));
}

// A plain click on empty space clears the selection. With Ctrl or Shift held, the same click keeps
// the selection.
TEST_F(ImageGridsInteraction, ClickOnEmptySpaceDeselectsOnlyWithoutOneModifier)
{
    Click(Thumb(1));
    Click(Thumb(3));
    Click(kEmptySpace, Qt::ControlModifier);
    Click(kEmptySpace, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), (std::vector<std::int32_t>{1, 3}));
    Click(kEmptySpace);
    EXPECT_TRUE(Selected().empty());
}

// Shift selects the range from the anchor to the clicked cell and replaces the current selection.
// Plain clicks move the anchor; Shift-clicks do not.
TEST_F(ImageGridsInteraction, ShiftRangesRunFromTheAnchor)
{
    Click(Thumb(4), Qt::ShiftModifier); // the anchor starts at 0
    EXPECT_EQ(Selected(), (std::vector<std::int32_t>{0, 1, 2, 3, 4}));
    // Clears the selection, then the next plain click makes cell 3 the anchor.
    Click(kEmptySpace);
    Click(Thumb(3));
    Click(Thumb(7), Qt::ShiftModifier);
    EXPECT_EQ(Selected(), (std::vector<std::int32_t>{3, 4, 5, 6, 7}));
    // The anchor is still 3 after the Shift-click on 7. The range 3..7 is therefore replaced by
    // 1..3, not extended.
    Click(Thumb(1), Qt::ShiftModifier);
    EXPECT_EQ(Selected(), (std::vector<std::int32_t>{1, 2, 3}));
}

// The anchor 16 points past the refilled grid's 10 cells. The Shift-click then selects only the
// clicked cell instead of a range.
TEST_F(ImageGridsInteraction, AnchorFromAnEarlierFillIsReplaced)
{
    Click(Thumb(16));
    Fill(10);
    Click(Thumb(4), Qt::ShiftModifier);
    EXPECT_EQ(Selected(), (std::vector<std::int32_t>{4}));
}

// Ctrl toggles single cells. Ctrl+Shift behaves like a plain click: it adds 9 without selecting a
// range.
TEST_F(ImageGridsInteraction, CtrlTogglesAndCtrlShiftActsPlain)
{
    Click(Thumb(2), Qt::ControlModifier);
    Click(Thumb(6), Qt::ControlModifier);
    Click(Thumb(2), Qt::ControlModifier);
    EXPECT_EQ(Selected(), (std::vector<std::int32_t>{6}));
    Click(Thumb(9), Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Selected(), (std::vector<std::int32_t>{6, 9}));
}

// A press on the star row changes no selection. The owner still receives it with the cell's index
// and its drawn rectangle.
TEST_F(ImageGridsInteraction, StarRowPressSelectsNothingButReachesTheOwner)
{
    events.clear();
    QTest::mousePress(&grid, Qt::LeftButton, Qt::NoModifier, Stars(5));
    EXPECT_TRUE(Selected().empty());
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().msg, C_Msg_LButtonDown);
    EXPECT_EQ(events.back().index, 5);
    EXPECT_EQ(events.back().rect, grid.CellDrawRect(5));
    QTest::mouseRelease(&grid, Qt::LeftButton, Qt::NoModifier, Stars(5));
    EXPECT_EQ(events.back().msg, C_Msg_LButtonUp);
}

// Moves of 3 pixels keep the press pending and select nothing. Then a plain band from (190, 146)
// to (650, 150) is dragged.
TEST_F(ImageGridsInteraction, ShortDragSelectsNothingAndAPlainDragSelectsTheBandsCells)
{
    QTest::mousePress(&grid, Qt::LeftButton, Qt::NoModifier, kEmptySpace);
    QTest::mouseMove(&grid, kEmptySpace + QPoint(3, 3));
    QTest::mouseMove(&grid, kEmptySpace + QPoint(3, 0));
    EXPECT_TRUE(grid.GridMouseDownMove().IsDown);
    EXPECT_EQ(grid.GridMouseDownMove().MouseState, nvmsLDown);
    EXPECT_TRUE(Selected().empty());
    QTest::mouseRelease(&grid, Qt::LeftButton, Qt::NoModifier, kEmptySpace + QPoint(3, 0));

    Click(Thumb(0));
    QTest::mousePress(&grid, Qt::LeftButton, Qt::NoModifier, kEmptySpace);
    // A 5-pixel move is enough to start the band, where the 3-pixel moves above were not.
    QTest::mouseMove(&grid, kEmptySpace + QPoint(5, 0));
    QTest::mouseMove(&grid, QPoint(650, 150));
    QTest::mouseRelease(&grid, Qt::LeftButton, Qt::NoModifier, QPoint(650, 150));
    // The band spans y 146..150, which touches only row 1, and x 190..650, which misses cell 4
    // (ending at 182). That gives cells 5, 6 and 7. Cell 0 is dropped because a plain band
    // replaces the selection.
    EXPECT_EQ(Selected(), (std::vector<std::int32_t>{5, 6, 7}));
    EXPECT_EQ(grid.GridMouseDownMove().MouseState, nvmsLUp);
}

// Both bands cover cells 5 to 7. With Ctrl, selected cell 6 flips off and 5 and 7 flip on. With
// Shift, all three are added.
TEST_F(ImageGridsInteraction, CtrlBandInvertsAndShiftBandAdds)
{
    Click(Thumb(6));
    QTest::mousePress(&grid, Qt::LeftButton, Qt::ControlModifier, kEmptySpace);
    QTest::mouseMove(&grid, kEmptySpace + QPoint(5, 0));
    QTest::mouseMove(&grid, QPoint(650, 150));
    QTest::mouseRelease(&grid, Qt::LeftButton, Qt::ControlModifier, QPoint(650, 150));
    EXPECT_EQ(Selected(), (std::vector<std::int32_t>{5, 7}));
    QTest::mousePress(&grid, Qt::LeftButton, Qt::ShiftModifier, kEmptySpace);
    QTest::mouseMove(&grid, kEmptySpace + QPoint(5, 0));
    QTest::mouseMove(&grid, QPoint(650, 150));
    QTest::mouseRelease(&grid, Qt::LeftButton, Qt::ShiftModifier, QPoint(650, 150));
    EXPECT_EQ(Selected(), (std::vector<std::int32_t>{5, 6, 7}));
}

// The owner clears IsDown while the button is held, and the following release must then reach the
// owner without an LButtonUp.
TEST_F(ImageGridsInteraction, OwnerEndingThePressSilencesTheRelease)
{
    QTest::mousePress(&grid, Qt::LeftButton, Qt::NoModifier, Thumb(1));
    grid.GridMouseDownMove().SetIsDown(false);
    events.clear();
    QTest::mouseRelease(&grid, Qt::LeftButton, Qt::NoModifier, Thumb(1));
    for (const auto& e : events)
        EXPECT_NE(e.msg, C_Msg_LButtonUp);
}

// A selected cell's caption becomes the hint text. An unselected cell gives none.
TEST_F(ImageGridsInteraction, TooltipShowsTheCaptionOfASelectedCellOnly)
{
    grid.Item(3)->SetCaption(QStringLiteral("季度汇报.pptx"));
    QTest::mouseMove(&grid, Thumb(3));
    EXPECT_TRUE(grid.HintText().isEmpty());
    grid.SetSelectItem(3, true);
    // The pointer is nudged one pixel so that a genuine move reaches the grid.
    QTest::mouseMove(&grid, Thumb(3) + QPoint(1, 1));
    EXPECT_EQ(grid.HintText(), QStringLiteral("季度汇报.pptx"));
}

// The slider is dragged by its grip. A 50-pixel drag snaps back to row 0; a 200-pixel drag reaches
// row 1, whose slider position is 119. The slider state goes Enter → Down → Enter → Normal as the
// pointer hovers, presses, releases and leaves.
TEST_F(ImageGridsInteraction, SliderDragMovesByWholeRowsAndEndsHovered)
{
    const QRect slider = grid.ScrollSliderRect(true);
    ASSERT_EQ(slider, QRect(795, 2, 5, 550));
    const QPoint grip(797, 100);
    QTest::mouseMove(&grid, grip);
    EXPECT_EQ(grid.ScrollSliderState(), nvsssEnter);
    QTest::mousePress(&grid, Qt::LeftButton, Qt::NoModifier, grip);
    EXPECT_EQ(grid.ScrollSliderState(), nvsssDown);
    QTest::mouseMove(&grid, grip + QPoint(0, 50));
    EXPECT_EQ(grid.ScrollY(), 0);
    EXPECT_EQ(grid.ScrollYPos(), 0); // snapped back to the row's position
    QTest::mouseMove(&grid, grip + QPoint(0, 200));
    EXPECT_EQ(grid.ScrollY(), 1);
    EXPECT_EQ(grid.ScrollYPos(), 119);
    QTest::mouseRelease(&grid, Qt::LeftButton, Qt::NoModifier, grip + QPoint(0, 200));
    EXPECT_EQ(grid.ScrollSliderState(), nvsssEnter);
    QTest::mouseMove(&grid, QPoint(400, 300));
    EXPECT_EQ(grid.ScrollSliderState(), nvsssNormal);
}

// The scroll handler receives the row by reference. Forcing it to 0 keeps the grid at row 0 even
// after a drag that would reach row 1. The test expects at least three calls across the press,
// move and release.
TEST_F(ImageGridsInteraction, ScrollEventDecidesTheRow)
{
    int calls = 0;
    grid.SetOnImageGrids_Item_ScrollEvent([&](TNV_ImageGrids*, std::int32_t& row, int, int, int, TShiftState) {
        ++calls;
        row = 0;
        return true;
    });
    const QPoint grip(797, 100);
    QTest::mousePress(&grid, Qt::LeftButton, Qt::NoModifier, grip);
    QTest::mouseMove(&grid, grip + QPoint(0, 200));
    QTest::mouseRelease(&grid, Qt::LeftButton, Qt::NoModifier, grip + QPoint(0, 200));
    EXPECT_GE(calls, 3);
    EXPECT_EQ(grid.ScrollY(), 0);
}

// Wheel travel is added up, so two −60 steps make one notch. Travel past the last row is not
// stored: after the ignored −120 at row 1, a single +120 goes straight back to row 0, and the
// ignored step causes no repaint.
TEST_F(ImageGridsInteraction, WheelScrollsByWholeNotchesOfTheAddedUpTravel)
{
    // A touchpad's small steps add up to a notch; half a notch moves nothing yet.
    Wheel(-60);
    EXPECT_EQ(grid.ScrollY(), 0);
    Wheel(-60);
    EXPECT_EQ(grid.ScrollY(), 1);
    Wheel(120);
    EXPECT_EQ(grid.ScrollY(), 0);
    Wheel(-120);
    EXPECT_EQ(grid.ScrollY(), 1);
    const int repaints = grid.RepaintCount();
    Wheel(-120); // already at the last row
    EXPECT_EQ(grid.ScrollY(), 1);
    EXPECT_EQ(grid.RepaintCount(), repaints);
    Wheel(120);
    EXPECT_EQ(grid.ScrollY(), 0);
}

// Arrow keys scroll one row. Ctrl+Shift+A selects nothing, while Ctrl+A selects all. A second
// Ctrl+A, which changes nothing, must not repaint.
TEST_F(ImageGridsInteraction, ArrowKeysScrollAndCtrlASelectsAllOnce)
{
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(grid.ScrollY(), 1);
    QTest::keyClick(&grid, Qt::Key_Up);
    EXPECT_EQ(grid.ScrollY(), 0);
    QTest::keyClick(&grid, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(grid.IsHasSelected());
    QTest::keyClick(&grid, Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(grid.SelectItemAll());
    const int repaints = grid.RepaintCount();
    QTest::keyClick(&grid, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(grid.RepaintCount(), repaints);
}

TEST_F(ImageGridsInteraction, DoubleClickTogglesTheCellOnceAndReportsPressReleaseDoubleClick)
{
    // Through the window, as the platform delivers it: press, release, then a press that
    // Qt turns into a double-click, then release.
    const MouseEventRecorder* seen = new MouseEventRecorder(&grid);
    events.clear();
    QTest::mouseDClick(grid.windowHandle(), Qt::LeftButton, Qt::NoModifier, Thumb(6));
    EXPECT_EQ(seen->Types(), (std::vector<QEvent::Type>{QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                                        QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}));
    std::vector<int> buttons;
    for (const CellEvent& e : events) {
        // Only button messages are kept; the move messages that also reach the owner are ignored.
        if (e.msg == C_Msg_LButtonDown || e.msg == C_Msg_LButtonUp || e.msg == C_Msg_LButtonDblClk) {
            buttons.push_back(e.msg);
            EXPECT_EQ(e.index, 6);
        }
    }
    // The release after the double-click ends no press, so the owner does not hear it.
    EXPECT_EQ(buttons, (std::vector<int>{C_Msg_LButtonDown, C_Msg_LButtonUp, C_Msg_LButtonDblClk}));
    // The press and the double-click both land on cell 6, but the cell is toggled once, so it ends
    // up selected.
    EXPECT_EQ(Selected(), (std::vector<std::int32_t>{6}));
    // No press is left pending after the unmatched final release.
    EXPECT_FALSE(grid.GridMouseDownMove().IsDown);
    // A second double-click on the same clip toggles it back, once.
    QTest::mouseDClick(grid.windowHandle(), Qt::LeftButton, Qt::NoModifier, Thumb(6));
    EXPECT_TRUE(Selected().empty());
}

// The owner hears moves and double-clicks with the cell index. A leave sent straight to the grid
// handler returns false and reaches no owner.
TEST_F(ImageGridsInteraction, OwnerHearsMovesAndDoubleClicksButNotTheLeave)
{
    events.clear();
    QTest::mouseMove(&grid, Thumb(2));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().msg, C_Msg_MouseMove);
    EXPECT_EQ(events.back().index, 2);
    QTest::mouseDClick(&grid, Qt::LeftButton, Qt::NoModifier, Thumb(2));
    EXPECT_EQ(events.back().msg, C_Msg_LButtonDblClk);
    events.clear();
    EXPECT_FALSE(grid.DoMouseEvent_Grid(C_Msg_MouseLeave, Thumb(2).x(), Thumb(2).y(), {}));
    EXPECT_TRUE(events.empty());
}

} // namespace
