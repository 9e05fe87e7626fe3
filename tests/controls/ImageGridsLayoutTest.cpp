// Thumbnail grid: look loading, layout, cell geometry and scroll arithmetic.
#include "controls/ControlTestSupport.h"
#include "controls/NV_ImageGrids.h"
#include "controls/NV_LookXml.h"
#include "controls/NV_Rect.h"

#include "common/IntegerList.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// Fixture: a default grid with no cells. Each test adds what it needs.
class ImageGridsLayout : public testing::Test
{
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(SetUpDefaultImageGrid(grid)); }
    // Appends cells without clearing first.
    void Fill(int count)
    {
        for (int i = 0; i < count; ++i)
            grid.AddCell();
    }
    TNV_ImageGrids grid;
};

// The client area is 788 pixels wide, which fits four 180-pixel cells. The spare width spreads
// them 200 apart (lefts 2, 202, 402, 602). Rows are 144 apart starting at y = 4.
TEST_F(ImageGridsLayout, DefaultsGiveFourColumnsSpreadAcrossTheArea)
{
    Fill(40);
    EXPECT_EQ(grid.ClientRect(), RectLTRB(2, 2, 789, 671));
    EXPECT_EQ(grid.ColCount(), 4);
    // Rows 0 to 3 fit whole. Row 4 starts at 580 and its bottom, 720, passes the client bottom at
    // 671, so it counts only when partial rows are included.
    EXPECT_EQ(grid.RowCount(true), 4);
    EXPECT_EQ(grid.RowCount(false), 5);
    const int lefts[] = {2, 202, 402, 602};
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(grid.CellDrawRect(c), QRect(lefts[c], 4, 180, 140)) << c;
    EXPECT_EQ(grid.CellDrawRect(4).top(), 148);
    EXPECT_EQ(grid.CellDrawRect(8).top(), 292);
    EXPECT_EQ(grid.CellDrawRect(16).top(), 580);
    // Row 5 lies below the view: not drawn, no rectangle.
    EXPECT_EQ(grid.CellDrawRect(20), QRect(-1, -1, 0, 0));
    // Index 13 is column 13 % 4 = 1 and row 13 / 4 = 3. The point (0, 10) would be index 40, past
    // the last cell, so it gives −1.
    EXPECT_EQ(grid.CellPoint(13), QPoint(1, 3));
    EXPECT_EQ(grid.CellIndexOfPoint(QPoint(1, 3)), 13);
    EXPECT_EQ(grid.CellIndexOfPoint(QPoint(0, 10)), -1);
    EXPECT_EQ(grid.CellPoint(40), QPoint(-1, -1));
}

// At row 2, row 1 lies above the view and gets no rectangle. Row 2 is drawn at the first row's
// position, y = 4.
TEST_F(ImageGridsLayout, ScrollingMovesTheRowsUp)
{
    Fill(40);
    grid.SetScrollY(2);
    EXPECT_EQ(grid.CellDrawRect(4), QRect(-1, -1, 0, 0));
    EXPECT_EQ(grid.CellDrawRect(8), QRect(2, 4, 180, 140));
}

// A 300-pixel-wide area holds one column, placed at the left with no spreading. At 150 pixels,
// narrower than one 180-pixel cell, there are no columns, no rows and nothing drawn.
TEST_F(ImageGridsLayout, OneColumnHasNoSpreadAndANarrowAreaHasNoColumns)
{
    Fill(3);
    grid.resize(300, 400);
    EXPECT_EQ(grid.ColCount(), 1);
    EXPECT_EQ(grid.CellDrawRect(0), QRect(2, 4, 180, 140));
    grid.resize(150, 400);
    EXPECT_EQ(grid.ColCount(), 0);
    EXPECT_EQ(grid.GridTotalRowCount(), 0);
    EXPECT_EQ(grid.CellDrawRect(0), QRect(-1, -1, 0, 0));
}

// The client rectangle is the cell inset by 2 on each side. The star row is 92 wide (five 16-pixel
// stars with 3-pixel gaps) and centred in the 176-pixel client width: 4 + (176 − 92) / 2 = 46. The
// thumbnail ends two pixels above the stars. With false, the thumbnail is inset one more pixel on
// its left and top.
TEST_F(ImageGridsLayout, CellGeometryOfStarsAndThumbnail)
{
    Fill(1);
    const auto* item = grid.ItemThumbXing(0);
    ASSERT_NE(item, nullptr);
    const QRect cell = RectLTRB(2, 4, 182, 144);
    EXPECT_EQ(item->GetCellClientRect(cell), RectLTRB(4, 6, 180, 142));
    EXPECT_EQ(item->GetXingRect(cell, true), RectLTRB(46, 124, 138, 142));
    EXPECT_EQ(item->GetThumbRect(cell, true), RectLTRB(4, 6, 180, 122));
    EXPECT_EQ(item->GetThumbRect(cell, false), RectLTRB(5, 7, 180, 122));
}

// Without star pictures, the star rectangle has zero height and sits on the cell's bottom edge.
TEST_F(ImageGridsLayout, WithoutStarPicturesTheStarRowIsEmptyAtTheBottom)
{
    TNV_ImageGrids_Item_ThumbnailXing bare(nullptr, nullptr);
    const QRect cell = RectLTRB(2, 4, 182, 144);
    EXPECT_EQ(bare.GetXingRect(cell, true), RectLTRB(2, 144, 182, 144));
}

// 17 cells make 5 rows with one row to scroll. SetScrollY clamps to 0..1, and row 1 puts the
// slider 119 pixels lower. ScrollYSitePosToRow maps 119 to row 1 but 118 to row 0, so it does not
// round up.
TEST_F(ImageGridsLayout, SliderFollowsTheRow)
{
    Fill(17);
    EXPECT_EQ(grid.GridTotalRowCount(), 5);
    EXPECT_EQ(grid.ScrollRowCount(), 1);
    EXPECT_EQ(grid.ScrollSliderHeight(), 550);
    EXPECT_EQ(grid.ScrollSliderRect(true), QRect(795, 2, 5, 550));
    grid.SetScrollY(1);
    EXPECT_EQ(grid.ScrollYPos(), 119);
    EXPECT_EQ(grid.ScrollSliderRect(true).top(), 2 + 119);
    grid.SetScrollY(-3);
    EXPECT_EQ(grid.ScrollY(), 0);
    EXPECT_EQ(grid.ScrollYPos(), 0);
    grid.SetScrollY(99);
    EXPECT_EQ(grid.ScrollY(), 1);
    EXPECT_EQ(grid.ScrollRect(true), QRect(791, 0, 9, 673));
    EXPECT_EQ(grid.ScrollYSitePosToRow(119), 1);
    EXPECT_EQ(grid.ScrollYSitePosToRow(118), 0);
}

TEST_F(ImageGridsLayout, ResizingSoNothingScrollsResetsTheRow)
{
    Fill(17);
    grid.show(); // hidden widgets get their resize event only when shown
    grid.SetScrollY(1);
    // At 900 pixels tall, all five rows (tops up to 580, bottoms up to 720) fit. No row scrolls,
    // and the scrolled row falls back to 0.
    grid.resize(800, 900);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.ScrollRowCount(), 0);
    EXPECT_EQ(grid.ScrollY(), 0);
}

// The star level is clamped to 0..5.
TEST_F(ImageGridsLayout, StarLevelIsClamped)
{
    auto* item = grid.AddCell();
    item->SetXingLevel(9);
    EXPECT_EQ(item->XingLevel(), 5);
    item->SetXingLevel(-1);
    EXPECT_EQ(item->XingLevel(), 0);
}

// Setting a cell out of range is ignored. SetSelectItemList adds to the current selection and
// drops indices past the last cell. An empty grid never counts as all selected.
TEST_F(ImageGridsLayout, SelectionOperations)
{
    EXPECT_FALSE(grid.SelectItemAll());
    EXPECT_FALSE(grid.IsHasSelected());
    Fill(5);
    grid.SetSelectItem(1, true);
    grid.SetSelectItem(3, true);
    grid.SetSelectItem(7, true); // out of range: ignored
    EXPECT_EQ(grid.SelectItemList().ToVector(), (std::vector<std::int32_t>{1, 3}));
    EXPECT_FALSE(grid.SelectItem(7));
    EXPECT_TRUE(grid.IsHasSelected());
    TIntegerList more{0, 4, 12};
    grid.SetSelectItemList(&more);
    // The existing selection {1, 3} is kept, 0 and 4 are added and 12 is dropped.
    EXPECT_EQ(grid.SelectItemList().ToVector(), (std::vector<std::int32_t>{0, 1, 3, 4}));
    grid.SetSelectItemAll(true);
    EXPECT_TRUE(grid.SelectItemAll());
}

// A new cell copies the grid's cell look (star picture, border colour) and gets the grid as
// parent. It does not copy another cell's selection, caption or star level.
TEST_F(ImageGridsLayout, CellsCopyTheLookButNotTheState)
{
    auto* first = grid.AddCell();
    first->SetSelected(true);
    first->SetCaption(QStringLiteral("a.pptx"));
    first->SetXingLevel(4);
    const auto* second = grid.AddCell();
    EXPECT_EQ(second->XingImage().size(), QSize(16, 16));
    EXPECT_EQ(second->ThumbnailBorderColor(), 0x0000FF00u);
    EXPECT_FALSE(second->Selected());
    EXPECT_TRUE(second->Caption().isEmpty());
    EXPECT_EQ(second->XingLevel(), 0);
    EXPECT_EQ(second->ParentObj(), &grid);
}

// A lower-case imagegrid section still loads, and every attribute left out takes its default.
TEST(ImageGridsLook, DefaultsWhenAttributesAreMissing)
{
    TNV_ImageGrids grid;
    grid.SetCellType(nvgtThumbnailXing);
    ASSERT_TRUE(grid.LoadFromXML(WriteLookFile(QStringLiteral("<r><imagegrid><ThumbnailXing/></imagegrid></r>"))));
    EXPECT_EQ(grid.CellWidth(), 180);
    EXPECT_EQ(grid.CellHeight(), 140);
    EXPECT_EQ(grid.ScrollWidth(), 5);
    EXPECT_EQ(grid.ScrollMinHeight(), 10);
    EXPECT_EQ(grid.CellMargins(), QMargins(2, 2, 2, 2));
    // System colour 17 (grey text) resolved to its fixed value.
    EXPECT_EQ(grid.ScrollSliderColorNormal(), 0x006D6D6Du);
    EXPECT_EQ(grid.MouseSelectRectColor(), 0x66B50000u);
    EXPECT_EQ(grid.XMLThumbnailXing()->ThumbnailBorderColor(), 0x006D6D6Du);
    EXPECT_EQ(grid.XMLThumbnailXing()->XingLineSpacing(), 3);
}

// The grid attributes are taken from the first successful load only; the second load's CellWidth
// 120 is ignored. The cell look is replaced on each load.
TEST(ImageGridsLook, GridAttributesAreReadOnceAndTheCellLookEveryTime)
{
    TNV_ImageGrids grid;
    ASSERT_TRUE(grid.LoadFromXML(WriteLookFile(
        QStringLiteral("<r><ImageGrid CellWidth='100'><ThumbnailXing XingLineSpacing='7'/></ImageGrid></r>"))));
    ASSERT_TRUE(grid.LoadFromXML(WriteLookFile(
        QStringLiteral("<r><ImageGrid CellWidth='120'><ThumbnailXing XingLineSpacing='9'/></ImageGrid></r>"))));
    EXPECT_EQ(grid.CellWidth(), 100);
    EXPECT_EQ(grid.XMLThumbnailXing()->XingLineSpacing(), 9);
}

// Unlike the grid section, the cell element's name must match its case exactly. The wrongly cased
// element leaves the spacing at its default of 3.
TEST(ImageGridsLook, CellLookMustBeSpelledExactly)
{
    TNV_ImageGrids grid;
    ASSERT_TRUE(grid.LoadFromXML(
        WriteLookFile(QStringLiteral("<r><ImageGrid><thumbnailxing XingLineSpacing='9'/></ImageGrid></r>"))));
    EXPECT_EQ(grid.XMLThumbnailXing()->XingLineSpacing(), 3);
}

// A missing file, a file without an ImageGrid section and an unclosed tag all fail. Each leaves
// the grid unloaded, with zero cell width, no cell type, and AddCell returning null.
TEST(ImageGridsLook, MissingFileSectionOrBrokenXmlKeepsTheConstructorValues)
{
    TNV_ImageGrids grid;
    EXPECT_FALSE(grid.LoadFromXML(QStringLiteral("/nonexistent/config.xml")));
    EXPECT_FALSE(grid.LoadFromXML(WriteLookFile(QStringLiteral("<r><LabelGrid/></r>"))));
    EXPECT_FALSE(grid.LoadFromXML(WriteLookFile(QStringLiteral("<r><ImageGrid CellWidth='5'></r>"))));
    EXPECT_FALSE(grid.IsXMLLoaded());
    EXPECT_EQ(grid.CellWidth(), 0);
    EXPECT_EQ(grid.CellType(), nvgtNone);
    EXPECT_EQ(grid.AddCell(), nullptr);
}

// One integer text, whether it must parse, and the value expected when it does.
struct IntegerCase
{
    const char* text;
    bool ok;
    std::int32_t value;
};

class LookIntegers : public testing::TestWithParam<IntegerCase>
{
};

TEST_P(LookIntegers, Parse)
{
    // The value is checked only when parsing succeeds; a failed parse makes no promise about it.
    std::int32_t value = -12345;
    EXPECT_EQ(TNV_LookXml::ParseInteger(QString::fromUtf8(GetParam().text), &value), GetParam().ok);
    if (GetParam().ok) {
        EXPECT_EQ(value, GetParam().value);
    }
}

// Decimal with an optional sign, $-hex and 0x-hex all parse. 0xFF000011 keeps its 32-bit pattern
// as a negative int32. Empty text, letters, a trailing unit, hex wider than 32 bits and decimals
// beyond int32 are rejected.
INSTANTIATE_TEST_SUITE_P(Cases, LookIntegers,
                         testing::Values(IntegerCase{"180", true, 180}, IntegerCase{"-5", true, -5},
                                         IntegerCase{"+7", true, 7}, IntegerCase{"$1F", true, 31},
                                         IntegerCase{"0x1f", true, 31},
                                         IntegerCase{"0xFF000011", true, static_cast<std::int32_t>(0xFF000011u)},
                                         IntegerCase{"", false, 0}, IntegerCase{"abc", false, 0},
                                         IntegerCase{"12px", false, 0}, IntegerCase{"0x1FFFFFFFF", false, 0},
                                         IntegerCase{"99999999999", false, 0}));

// One margins text and the margins expected from it.
struct MarginCase
{
    const char* text;
    QMargins margins;
};

class LookMargins : public testing::TestWithParam<MarginCase>
{
};

TEST_P(LookMargins, Parse)
{
    EXPECT_EQ(TNV_LookXml::ParseMargins(QString::fromUtf8(GetParam().text)), GetParam().margins);
}

// Exactly four |-separated parts are needed, and an empty part reads as 0. Any other count,
// non-numbers or empty text give zero margins.
INSTANTIATE_TEST_SUITE_P(Cases, LookMargins,
                         testing::Values(MarginCase{"1|2|3|4", QMargins(1, 2, 3, 4)},
                                         MarginCase{"4||4|4", QMargins(4, 0, 4, 4)}, MarginCase{"1|2|3", QMargins()},
                                         MarginCase{"abc", QMargins()}, MarginCase{"1|2|3|4|5", QMargins()},
                                         MarginCase{"", QMargins()}));

// A missing attribute gives 2 on every side. The attribute name matches regardless of case, and an
// unreadable value gives zero margins.
TEST(LookMarginsAttribute, MissingAttributeReadsTwoEverywhere)
{
    TNV_LookXmlNode node;
    EXPECT_EQ(node.ReadMargins(QStringLiteral("MeMargins")), QMargins(2, 2, 2, 2));
    node.Attributes.append({QStringLiteral("memargins"), QStringLiteral("x|y")});
    EXPECT_EQ(node.ReadMargins(QStringLiteral("MeMargins")), QMargins());
}

} // namespace
