// The grids' slider helper: which pointer messages it takes and reports to the
// owner, the drag, and the two roundings between rows and slider offsets.
#include "controls/NV_ScrollSlider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A 100 x 200 control whose 200-pixel view is half the content: the slider is
// 100 pixels high at the right edge, 5 wide, over 10 rows to scroll.
constexpr TNV_ScrollGeometry kHalfView{100, 200, 200, 20, 10};
// x 97 lies in the 5-pixel slider at the right edge, columns 95 to 99; y 50 falls within the
// slider's first 100 pixels at row 0, and y 150 lies below them.
const QPoint kOnSlider(97, 50);
const QPoint kOffSlider(97, 150);

// Zero margins make the slider's rectangle exactly the one worked out above kHalfView; rounding is
// Truncate unless a test asks otherwise.
TNV_ScrollSlider MakeSlider(TNV_ScrollRounding rounding = TNV_ScrollRounding::Truncate)
{
    TNV_ScrollSlider slider(rounding, 0);
    slider.SetWidth(5);
    slider.SetMinHeight(10);
    slider.SetMargins({});
    return slider;
}

// dragging presets Drag().IsDown, as if a press had already landed on the slider; handled and
// reached are the two flags expected back.
struct MessageCase
{
    const char* name;
    bool dragging;
    int msg;
    QPoint at;
    bool handled;
    bool reached;
};

class ScrollSliderMessages : public testing::TestWithParam<MessageCase>
{
};

TEST_P(ScrollSliderMessages, HandledAndReportedAsTheGridsExpect)
{
    const MessageCase& c = GetParam();
    TNV_ScrollSlider slider = MakeSlider();
    slider.Drag().IsDown = c.dragging;
    const TNV_ScrollMouseOutcome outcome = slider.MouseEvent(kHalfView, c.msg, c.at.x(), c.at.y(), {});
    EXPECT_EQ(outcome.Handled, c.handled);
    EXPECT_EQ(outcome.Reached, c.reached);
}

// Handled and Reached differ in several rows: entering or leaving while dragging is handled but
// not reached, a plain leave or a double click is reached but not handled, and a move is taken
// only while dragging, even off the slider.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScrollSliderMessages,
    testing::Values(MessageCase{"PressOnSlider", false, C_Msg_LButtonDown, kOnSlider, true, true},
                    MessageCase{"PressBesideSlider", false, C_Msg_LButtonDown, kOffSlider, false, false},
                    MessageCase{"HoverMove", false, C_Msg_MouseMove, kOnSlider, false, false},
                    MessageCase{"DragMove", true, C_Msg_MouseMove, kOffSlider, true, true},
                    MessageCase{"ReleaseAfterDrag", true, C_Msg_LButtonUp, kOffSlider, true, true},
                    MessageCase{"ReleaseWithoutPress", false, C_Msg_LButtonUp, kOnSlider, false, false},
                    MessageCase{"EnterOnSlider", false, C_Msg_MouseEnter, kOnSlider, true, true},
                    MessageCase{"EnterWhileDragging", true, C_Msg_MouseEnter, kOnSlider, true, false},
                    MessageCase{"EnterBesideSlider", false, C_Msg_MouseEnter, kOffSlider, false, false},
                    MessageCase{"LeaveWhileDragging", true, C_Msg_MouseLeave, kOffSlider, true, false},
                    MessageCase{"Leave", false, C_Msg_MouseLeave, kOffSlider, false, true},
                    MessageCase{"DoubleClick", false, C_Msg_LButtonDblClk, kOnSlider, false, true}),
    [](const testing::TestParamInfo<MessageCase>& info) { return std::string(info.param.name); });

TEST(ScrollSlider, DragMovesRowsAndStateAsksForRepaintOnlyOnChange)
{
    TNV_ScrollSlider slider = MakeSlider();
    // A press on the slider changes its state, so it asks for a repaint.
    EXPECT_TRUE(slider.MouseEvent(kHalfView, C_Msg_LButtonDown, 97, 50, {}).Repaint);
    EXPECT_EQ(slider.State(), nvsssDown);
    // The free track is 100 pixels for 10 rows: 30 pixels down is row 3.
    const TNV_ScrollMouseOutcome moved = slider.MouseEvent(kHalfView, C_Msg_MouseMove, 97, 80, {});
    EXPECT_TRUE(moved.Repaint);
    EXPECT_EQ(slider.ScrollY(), 3);
    EXPECT_EQ(slider.ScrollYPos(), 30);
    // One more pixel gives 3.1 rows, cut to 3; nothing changes, so no repaint is asked for.
    EXPECT_FALSE(slider.MouseEvent(kHalfView, C_Msg_MouseMove, 97, 81, {}).Repaint);
    // Dragging far below the track stops at the last row.
    slider.MouseEvent(kHalfView, C_Msg_MouseMove, 97, 900, {});
    EXPECT_EQ(slider.ScrollY(), 10);
    EXPECT_EQ(slider.ScrollYPos(), 100);
}

// RowToPos(1) is 47 / 3 = 15.67, cut to 15 or rounded to 16; PosToRow(8) is 8 * 3 / 47 = 0.51, cut
// to 0 or rounded to 1.
TEST(ScrollSlider, ThumbnailGridCutsAndLabelGridRoundsTheFraction)
{
    // Three rows to scroll: the slider is 153 high, leaving 47 pixels of travel.
    constexpr TNV_ScrollGeometry threeRows{100, 200, 200, 20, 3};
    const TNV_ScrollSlider cut = MakeSlider(TNV_ScrollRounding::Truncate);
    const TNV_ScrollSlider rounded = MakeSlider(TNV_ScrollRounding::HalfEven);
    ASSERT_EQ(cut.SliderHeight(threeRows), 153);
    EXPECT_EQ(cut.RowToPos(threeRows, 1), 15);
    EXPECT_EQ(rounded.RowToPos(threeRows, 1), 16);
    EXPECT_EQ(cut.PosToRow(threeRows, 8), 0);
    EXPECT_EQ(rounded.PosToRow(threeRows, 8), 1);
}

TEST(ScrollSlider, WheelAndKeysMoveOneRowWithinRange)
{
    TNV_ScrollSlider slider = MakeSlider();
    // At row 0 an upward notch has nowhere to go, and half a notch down is not yet a row, so both
    // return false.
    EXPECT_FALSE(slider.Wheel(kHalfView, C_WheelNotch));
    EXPECT_FALSE(slider.Wheel(kHalfView, -C_WheelNotch / 2));
    // -60 and -120 add up to -180, which moves one row, to row 1; Key_Down then moves on to row 2.
    EXPECT_TRUE(slider.Wheel(kHalfView, -C_WheelNotch));
    EXPECT_TRUE(slider.Key(kHalfView, Qt::Key_Down));
    EXPECT_EQ(slider.ScrollY(), 2);
    EXPECT_TRUE(slider.Key(kHalfView, Qt::Key_Up));
    // Keys other than Up and Down are refused and leave the row alone.
    EXPECT_FALSE(slider.Key(kHalfView, Qt::Key_Left));
    EXPECT_EQ(slider.ScrollY(), 1);
}

struct WheelCase
{
    const char* name;
    std::vector<int> deltas;
    int row;
};

class ScrollSliderWheel : public testing::TestWithParam<WheelCase>
{
};

// Starting at row 5 of 10, so both directions have room.
TEST_P(ScrollSliderWheel, WholeNotchesOfTheAddedUpTravelMoveOneRowEach)
{
    TNV_ScrollSlider slider = MakeSlider();
    slider.SetScrollY(kHalfView, 5);
    for (const int delta : GetParam().deltas)
        slider.Wheel(kHalfView, delta);
    EXPECT_EQ(slider.ScrollY(), GetParam().row);
}

// Travel is summed across events: five -30 steps reach one notch with 30 left over, and touchpad
// steps of 8, 16, 24, 40 and 32 make exactly 120. -119 moves nothing, and -240 moves two rows at
// once. A change of direction drops the held -100, so 40 then 80 make one notch up, to row 4, and
// the 60 left after -180 joins the next -60 for a second row.
INSTANTIATE_TEST_SUITE_P(Travel, ScrollSliderWheel,
                         testing::Values(WheelCase{"NotchedWheelDown", {-120, -120}, 7},
                                         WheelCase{"NotchedWheelUp", {120}, 4},
                                         WheelCase{"HighResolutionWheel", {-30, -30, -30, -30, -30}, 6},
                                         WheelCase{"TouchpadSmallSteps", {-8, -16, -24, -40, -32}, 6},
                                         WheelCase{"FractionShortOfANotch", {-119}, 5},
                                         WheelCase{"TwoNotchesAtOnce", {-240}, 7},
                                         WheelCase{"ReversalDropsTheFraction", {-100, 40, 80}, 4},
                                         WheelCase{"LeftOverCarriesOn", {-180, -60}, 7}),
                         [](const testing::TestParamInfo<WheelCase>& info) { return std::string(info.param.name); });

} // namespace
