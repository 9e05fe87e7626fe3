// Label grid: flowing layout, cut texts, single and multiple selection by real
// clicks, hover, the slider and wheel, the look section and painted label colours.
#include "controls/ControlTestSupport.h"
#include "controls/MouseEventRecorder.h"
#include "controls/NV_LabelGrid.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh 300 x 200 grid with fixed margins, slider sizes, colours and a 20-pixel
// font, so the expected rectangles can be worked out from h, the line height.
class LabelGridTest : public testing::Test
{
protected:
    void SetUp() override
    {
        QFont font(QStringLiteral("WenQuanYi Micro Hei"));
        font.setPixelSize(20);
        grid.setFont(font);
        grid.SetMeMargins(QMargins(2, 2, 2, 2));
        grid.SetCellMargins(QMargins(2, 2, 2, 2));
        grid.SetScrollMargins(QMargins(2, 2, 2, 2));
        grid.SetScrollWidth(5);
        grid.SetScrollMinHeight(10);
        grid.SetFontColor(0x00A5A5A5);
        grid.SetFontSelectColor(0x004A73FF);
        grid.resize(300, 200);
        // Read after setFont so that h and Width() measure with the same font the grid lays out
        // with.
        h = grid.TextMetrics().height();
    }
    // Puts the scroll row back to 0 and lays the labels out at once; without Calc_CellRect the
    // cells have no rectangles and FindStartIndexOfRow returns -1, as the last test shows.
    void Fill(const QStringList& texts)
    {
        grid.ClearCells();
        grid.SetScrollY(0);
        for (const QString& text : texts)
            grid.AddCell()->SetText(text);
        grid.Calc_CellRect();
    }
    int Width(const QString& text) const { return grid.TextMetrics().horizontalAdvance(text); }
    // A point in the middle of a label's text, in control coordinates.
    QPoint TextCentre(int index) const
    {
        // Text rectangles are in layout coordinates; subtracting the top of the first visible
        // row's first cell turns them into widget coordinates for the scrolled view.
        const int start = grid.FindStartIndexOfRow(grid.ScrollY());
        const int offsetY = grid.Item(start)->CellRect().top();
        return grid.Item(index)->TextRect().center() - QPoint(0, offsetY);
    }
    void ShowGrid()
    {
        // Clicks and moves need a mapped window, so every test that sends mouse events waits for
        // the window to be exposed first.
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }
    // Three labels a row wide each, in a grid of the height that shows two whole rows.
    void ShowThreeRowsWithTwoWhole(int height)
    {
        grid.resize(300, height);
        QStringList texts;
        for (int i = 0; i < 3; ++i)
            texts << QStringLiteral("一二三四五六七八九十一二");
        Fill(texts);
        ShowGrid();
        // Each text is twelve 20-pixel glyphs, too wide for two to share a row, so the three
        // labels make three rows.
        ASSERT_EQ(grid.RowCount(), 3);
        ASSERT_EQ(grid.RowDisplayCount(), 2);
    }
    void Wheel(int delta)
    {
        // A pure vertical angle delta at a point inside the grid; negative values scroll down, as
        // the wheel test shows.
        QWheelEvent event(QPointF(50, 50), grid.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&grid, &event);
    }

    TNV_LabelGrid grid;
    int h = 0;
};

TEST_F(LabelGridTest, LabelsFlowAlongRowsAndWrap)
{
    Fill({QStringLiteral("设计"), QStringLiteral("营销方案"), QStringLiteral("年终总结汇报"), QStringLiteral("图表")});
    const QRect gr = grid.GetClientRect();
    // The height loses the 2-pixel control margins at top and bottom, 200 - 4 = 196; the width
    // loses them too, plus 9, which matches the slider width of 5 and its 2-pixel margins on both
    // sides, giving 287.
    EXPECT_EQ(gr, QRect(2, 2, 300 - 2 - 2 - 9, 196));
    // A row is the line height plus the cell's 2-pixel top and bottom margins.
    EXPECT_EQ(grid.RowH(), h + 4);
    const auto* first = grid.Item(0);
    EXPECT_EQ(first->TextRect(), QRect(gr.left() + 2, gr.top() + 2, Width(QStringLiteral("设计")), h));
    EXPECT_EQ(first->CellRect().width(), Width(QStringLiteral("设计")) + 8);
    // Cells sit edge to edge: the second starts exactly where the first, eight pixels wider than
    // its text, ends.
    EXPECT_EQ(grid.Item(1)->CellRect().left(), gr.left() + Width(QStringLiteral("设计")) + 8);
    // Check each label against the rule by hand: refused when it passes the area's width.
    int x = gr.left();
    int y = gr.top();
    int row = 0;
    for (int i = 0; i < grid.CellCount(); ++i) {
        const int w = Width(grid.Item(i)->Text());
        // The x > gr.left() check means the first label of a row never wraps, however wide it is.
        if (x > gr.left() && x + w + 4 > gr.width()) {
            x = gr.left();
            y += h + 4;
            ++row;
        }
        EXPECT_EQ(grid.Item(i)->CellRect().topLeft(), QPoint(x, y)) << i;
        EXPECT_EQ(grid.Item(i)->Row(), row) << i;
        x += w + 8;
    }
    // row counts from zero, so the grid has one more row; at least two rows prove the wrap was
    // actually exercised.
    EXPECT_EQ(grid.RowCount(), row + 1);
    EXPECT_GE(grid.RowCount(), 2);
}

TEST_F(LabelGridTest, WholeRowsOnlyAreDisplayed)
{
    // Five rows need 5 * (h + 4) plus the 4 pixels of control margin; one pixel less leaves four
    // whole rows, and a partial row is not counted.
    grid.resize(300, 4 * (h + 4) + (h + 4) - 1 + 4);
    EXPECT_EQ(grid.RowDisplayCount(), 4);
}

TEST_F(LabelGridTest, LongTextsAreCutAndAWideLabelStandsAlone)
{
    const QString longText = QStringLiteral("一二三四五六七八九十一二三四五六七八九十一二三四五");
    Fill({QStringLiteral("短"), longText});
    // By default the text is cut to its first 20 characters, and GetTextWidthMaxLen measures the
    // cut text.
    EXPECT_EQ(grid.Item(1)->TextMaxLen(), longText.left(20));
    EXPECT_EQ(grid.Item(1)->GetTextWidthMaxLen(false), Width(longText.left(20)));
    // Too wide to follow 短, the label starts row 1 at the area's left edge, and as the first label
    // of its row it is placed even though its text runs past the right edge.
    EXPECT_EQ(grid.Item(1)->Row(), 1);
    EXPECT_EQ(grid.Item(1)->CellRect().left(), grid.GetClientRect().left());
    EXPECT_GT(grid.Item(1)->TextRect().right(), grid.GetClientRect().right());
    // A limit of 0 turns the cut off.
    grid.SetTextLenMax(0);
    EXPECT_EQ(grid.Item(1)->TextMaxLen(), longText);
}

// In single mode a click replaces the selection, and a second click on the selected label leaves
// it selected instead of clearing it.
TEST_F(LabelGridTest, SingleSelectionKeepsTheClickedLabelOnly)
{
    grid.SetIsSingleSelection(true);
    Fill({QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")});
    ShowGrid();
    QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, TextCentre(0));
    QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, TextCentre(2));
    EXPECT_EQ(grid.SelectItemList().ToVector(), (std::vector<std::int32_t>{2}));
    QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, TextCentre(2));
    EXPECT_EQ(grid.SelectIndex(), 2);
}

// In multiple mode each press toggles its label, so 0 on, 1 on, 0 off leaves {1}; the callback
// fires on the deselecting press too. With no scrolling, the offset passed is the top of label 0's
// cell.
TEST_F(LabelGridTest, MultipleSelectionTogglesAndReportsTheClick)
{
    Fill({QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")});
    ShowGrid();
    std::vector<int> clicked;
    grid.SetOnCellMouseDown([&](TNV_LabelGrid*, TNV_LabelGrid_Item* item, int index, int offsetY) {
        EXPECT_EQ(item, grid.Item(index));
        EXPECT_EQ(offsetY, grid.Item(0)->CellRect().top());
        clicked.push_back(index);
    });
    QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, TextCentre(0));
    QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, TextCentre(1));
    QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, TextCentre(0));
    EXPECT_EQ(grid.SelectItemList().ToVector(), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(clicked, (std::vector<int>{0, 1, 0}));
}

// Through the window, as the platform delivers it: press, release, then a press that Qt
// turns into a double-click, then release. The second press toggles nothing.
TEST_F(LabelGridTest, DoubleClickTogglesOnceInEitherSelectionMode)
{
    for (const bool single : {false, true}) {
        SCOPED_TRACE(single ? "single selection" : "multiple selection");
        grid.SetIsSingleSelection(single);
        Fill({QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")});
        ShowGrid();
        grid.SetSelectItem(0, true);
        std::vector<int> clicked;
        grid.SetOnCellMouseDown([&](TNV_LabelGrid*, TNV_LabelGrid_Item*, int index, int) { clicked.push_back(index); });
        // Parented to the grid but deleted at the end of each pass, so each mode starts with an
        // empty record and a single filter.
        auto* seen = new MouseEventRecorder(&grid);
        // Sent to the window handle, so Qt's own double-click detection turns the second press
        // into a DblClick event, as it would for the platform's input.
        QTest::mouseDClick(grid.windowHandle(), Qt::LeftButton, Qt::NoModifier, TextCentre(2));
        EXPECT_EQ(seen->Types(), (std::vector<QEvent::Type>{QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                                            QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}));
        // Only the first press reaches the callback, so label 2 is toggled once; single mode ends
        // with {2}, and multiple mode keeps the preselected 0 beside it.
        EXPECT_EQ(clicked, (std::vector<int>{2}));
        EXPECT_EQ(grid.SelectItemList().ToVector(),
                  single ? (std::vector<std::int32_t>{2}) : (std::vector<std::int32_t>{0, 2}));
        delete seen;
    }
}

TEST_F(LabelGridTest, TheCutOffRowBelowTheLastWholeRowTakesNoHoverAndNoClick)
{
    // Two whole rows and half of the third fit; the third is not drawn.
    ASSERT_NO_FATAL_FAILURE(ShowThreeRowsWithTwoWhole(2 * (h + 4) + 4 + h / 2));
    // Two pixels below the top of label 2's text, well inside the half row that fits.
    const QPoint halfRow(TextCentre(2).x(), TextCentre(2).y() - h / 2 + 2);
    ASSERT_LT(halfRow.y(), grid.height());
    // Adding the row offset back shows the point lies in label 2's text in layout coordinates, so
    // only the cut-off rule can refuse it.
    ASSERT_TRUE(grid.Item(2)->TextRect().contains(halfRow + QPoint(0, grid.Item(0)->CellRect().top())));
    QTest::mouseMove(&grid, halfRow);
    EXPECT_EQ(grid.MouseEnterIndex(), -1);
    QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, halfRow);
    EXPECT_FALSE(grid.IsHasSelected());
    // Scrolled by a row, the same label is drawn whole and answers.
    grid.SetScrollY(1);
    QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, TextCentre(2));
    EXPECT_EQ(grid.SelectItemList().ToVector(), (std::vector<std::int32_t>{2}));
}

TEST_F(LabelGridTest, HoverHighlightsTheTextNotItsMargin)
{
    Fill({QStringLiteral("甲乙"), QStringLiteral("丙丁")});
    ShowGrid();
    QTest::mouseMove(&grid, TextCentre(1));
    EXPECT_EQ(grid.MouseEnterIndex(), 1);
    EXPECT_TRUE(grid.Item(1)->MouseEnter());
    const QRect text = grid.Item(1)->TextRect();
    // One pixel left of the text is still inside the cell, in its margin, yet nothing is hovered.
    QTest::mouseMove(&grid, QPoint(text.left() - 1, text.center().y()));
    EXPECT_EQ(grid.MouseEnterIndex(), -1);
}

TEST_F(LabelGridTest, WheelScrollsRowsWhenTheyDoNotFit)
{
    // Two of the three rows fit, which leaves one row to scroll.
    ASSERT_NO_FATAL_FAILURE(ShowThreeRowsWithTwoWhole(2 * (h + 4) + 4));
    EXPECT_EQ(grid.ScrollRowCount(), 1);
    // Two -40 steps add up to less than a notch; the third completes -120 and moves one row.
    Wheel(-40);
    Wheel(-40);
    EXPECT_EQ(grid.ScrollY(), 0);
    Wheel(-40);
    EXPECT_EQ(grid.ScrollY(), 1);
    // The first visible row's text now sits the cell margin below the top edge.
    // Painting and hit-testing now start at row 1: its first label is under the top edge.
    EXPECT_EQ(grid.FindStartIndexOfRow(1), 1);
    EXPECT_EQ(grid.Item(1)->TextRect().top() - grid.Item(1)->CellRect().top(), 2);
    // Key_Up moves back one row, and at row 0 a positive wheel notch has no room and leaves the
    // row unchanged.
    QTest::keyClick(&grid, Qt::Key_Up);
    EXPECT_EQ(grid.ScrollY(), 0);
    Wheel(120);
    EXPECT_EQ(grid.ScrollY(), 0);
}

TEST_F(LabelGridTest, SliderPositionsRoundToNearest)
{
    // Five rows of one label each, with two shown, leave three rows to scroll.
    grid.resize(300, 2 * (h + 4) + 4);
    QStringList texts;
    for (int i = 0; i < 5; ++i)
        texts << QStringLiteral("一二三四五六七八九十一二");
    Fill(texts);
    ASSERT_EQ(grid.ScrollRowCount(), 3);
    // free is the travel left to the slider inside its track.
    const int free = grid.ScrollRect(false).height() - grid.ScrollSliderHeight();
    // Positions round to nearest instead of cutting: with free = 100, for example, row 1 sits at
    // 33, and with free = 101 at 34.
    EXPECT_EQ(grid.ScrollYSiteRowToPos(1), qRound(free / 3.0));
    // One pixel past the cut third already maps back to row 1, and the bottom of the travel maps
    // to the last row.
    EXPECT_EQ(grid.ScrollYSitePosToRow(free / 3 + 1), 1);
    EXPECT_EQ(grid.ScrollYSitePosToRow(free), 3);
}

TEST_F(LabelGridTest, PaintsSelectedLabelsInTheHighlightColourAndAnEmptyListBare)
{
    // On a white background an empty grid leaves every sampled pixel exactly white, with zero
    // tolerance, every 7 pixels across the whole image.
    grid.SetColor(0x00FFFFFF);
    const QImage empty = grid.RenderImage(1);
    for (int x = 0; x < 300; x += 7) {
        for (int y = 0; y < 200; y += 7)
            ASSERT_TRUE(NearColor(empty.pixel(x, y), qRgb(255, 255, 255), 0));
    }
    Fill({QStringLiteral("甲乙丙"), QStringLiteral("丁戊己")});
    grid.SetSelectItem(1, true);
    const QImage image = grid.RenderImage(1);
    auto count = [&](int index, QRgb color) {
        int n = 0;
        // Shifts the text rectangle into image coordinates by the first row's top.
        const QRect r = grid.Item(index)->TextRect().translated(0, -grid.Item(0)->CellRect().top());
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x)
                n += NearColor(image.pixel(x, y), color, 24) ? 1 : 0;
        }
        return n;
    };
    // The colours are stored with blue in the high byte, so the 0x004A73FF select colour paints
    // red FF, green 73, blue 4A. The tolerance of 24 allows for anti-aliased glyph edges, and more
    // than 10 matches shows text was drawn.
    EXPECT_GT(count(1, qRgb(0xFF, 0x73, 0x4A)), 10);
    EXPECT_EQ(count(0, qRgb(0xFF, 0x73, 0x4A)), 0);
    // The unselected label is painted in the normal font colour, which reads the same in either
    // byte order.
    EXPECT_GT(count(0, qRgb(0xA5, 0xA5, 0xA5)), 10);
}

// A missing file or a look file without the section fails, and the section name is matched in
// either case. Attributes not given keep their defaults, and a second successful load leaves
// ScrollWidth at 7, so the section is applied only once.
TEST(LabelGridLook, ReadsTheSectionOnce)
{
    TNV_LabelGrid grid;
    EXPECT_FALSE(grid.LoadFromXML(QStringLiteral("/nonexistent/config.xml")));
    EXPECT_FALSE(grid.LoadFromXML(WriteLookFile(QStringLiteral("<r><ImageGrid/></r>"))));
    ASSERT_TRUE(grid.LoadFromXML(WriteLookFile(QStringLiteral("<r><labelgrid ScrollWidth='7'/></r>"))));
    EXPECT_EQ(grid.ScrollWidth(), 7);
    EXPECT_EQ(grid.FontColor(), 0x00A5A5A5u);
    EXPECT_EQ(grid.ScrollSliderColorNormal(), 0x006D6D6Du);
    EXPECT_EQ(grid.CellMargins(), QMargins(2, 2, 2, 2));
    ASSERT_TRUE(grid.LoadFromXML(WriteLookFile(QStringLiteral("<r><LabelGrid ScrollWidth='9'/></r>"))));
    EXPECT_EQ(grid.ScrollWidth(), 7);
}

// Without Calc_CellRect the cells have no layout: no row has a first label, and a press goes
// unhandled.
TEST(LabelGridLook, WithoutLayoutOnlyTheBackgroundIsDrawn)
{
    TNV_LabelGrid grid;
    grid.resize(100, 50);
    grid.AddCell()->SetText(QStringLiteral("标签"));
    EXPECT_EQ(grid.FindStartIndexOfRow(0), -1);
    EXPECT_FALSE(grid.DoMouseEvent_Grid(C_Msg_LButtonDown, 10, 10, {}));
}

} // namespace
