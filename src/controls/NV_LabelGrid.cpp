// The label grid's list, selection, flowing layout, scroll arithmetic, look
// loading and off-screen painting.
#include "controls/NV_LabelGrid.h"

#include "common/DebugMode.h"

#include "controls/NV_Color.h"
#include "controls/NV_LookXml.h"
#include "controls/NV_Rect.h"

#include <QEvent>
#include <QFileInfo>
#include <QPainter>

// The base receives half-even slider rounding and the initial slider colour. FMetrics starts from
// the widget's font, so measuring works before any look is loaded.
TNV_LabelGrid::TNV_LabelGrid(QWidget* AOwner)
    : TNV_GridControl(AOwner, TNV_ScrollRounding::HalfEven, C_LabelSliderColorInitial), FMetrics(font())
{
    // Both text colours start from 0 and go through the same resolution as loaded colours, so
    // FontQColor and FontSelectQColor hold a value from construction on.
    SetFontColor(0);
    SetFontSelectColor(0);
}

TNV_LabelGrid::~TNV_LabelGrid() = default;

// The file check comes before the loaded flag, so a missing file returns false even after an
// earlier load. Once one load has succeeded, later calls return true without reading the file
// again.
bool TNV_LabelGrid::LoadFromXML(const QString& FileName)
{
    return GuardedCall(false, [&]() -> bool {
        if (!QFileInfo(FileName).isFile())
            return false;
        if (FIsXMLLoaded)
            return true;
        TNV_LookXml look;
        // The node belongs to the local look object, so it is read only inside this lambda.
        const TNV_LookXmlNode* node = look.LoadSection(FileName, C_XML_Node_LabelGrid);
        if (node == nullptr)
            return false;
        // ReadColor returns the default when the attribute is absent or does not parse as an
        // integer.
        SetFontColor(node->ReadColor(QStringLiteral("FontColor"), C_Default_FontColor));
        SetFontSelectColor(node->ReadColor(QStringLiteral("FontSelectColor"), C_Default_FontSelectColor));
        FSlider.LoadFromXML(*node, C_Default_LabelScrollWidth, C_Default_LabelScrollMinHeight,
                            C_Default_LabelScrollSliderColor);
        // An absent attribute reads as 2 on every side; a malformed one gives zero margins.
        FMeMargins = node->ReadMargins(QStringLiteral("MeMargins"));
        FCellMargins = node->ReadMargins(QStringLiteral("CellMargins"));
        FIsXMLLoaded = true;
        InvalidateView();
        return true;
    });
}

// The list owns the new item, and the returned pointer stays valid until ClearCells. Its row and
// index are -1 and its rectangles are empty until Calc_CellRect runs.
TNV_LabelGrid_Item* TNV_LabelGrid::AddCell()
{
    FCellList.push_back(std::make_unique<TNV_LabelGrid_Item>(this));
    return FCellList.back().get();
}

// Flowing layout: labels go left to right, and a label wraps to the next row when it would overrun
// the width. For example, with cell margins of 2 and a client area at left 0 of width 100, two
// 40-pixel texts give cells 48 wide at x 0 and 48 (48+40+4 is not over 100). A third starts at 96,
// and 96+40+4 is over 100, so it wraps to row 1.
bool TNV_LabelGrid::Calc_CellRect()
{
    // Refreshed first because every item measures through TextMetrics.
    FMetrics = QFontMetrics(font());
    // An empty list leaves RowCount at 0, so ScrollRowCount is 0 as well.
    FRowCount = 0;
    if (FCellList.empty())
        return false;
    const QRect gr = GetClientRect();
    QPoint p = gr.topLeft();
    int row = 0;
    for (int i = 0; i < CellCount(); ++i) {
        TNV_LabelGrid_Item* label = FCellList[static_cast<std::size_t>(i)].get();
        // The retry always succeeds because x is back at the left edge, and Calc_SetRect refuses
        // only past the row start. A label wider than the area therefore still takes a row of its
        // own.
        if (!label->Calc_SetRect(i, row, p, gr)) {
            p.setX(gr.left());
            // The row step is the text height plus top and bottom margins once, while a cell's
            // height adds them twice.
            p.ry() += label->GetTextHeight(true);
            ++row;
            label->Calc_SetRect(i, row, p, gr);
        }
        p.rx() += label->CellRect().width();
    }
    // Rows never decrease along the list, so the last label's row plus one is the row count.
    FRowCount = FCellList.back()->Row() + 1;
    return false;
}

// Linear scan for the first label in the row. The result is -1 when the list is empty or no label
// lies in that row.
int TNV_LabelGrid::FindStartIndexOfRow(int nRow) const
{
    for (int i = 0; i < CellCount(); ++i) {
        if (FCellList[static_cast<std::size_t>(i)]->Row() == nRow)
            return i;
    }
    return -1;
}

// RectLTRB treats the right and bottom as exclusive. For example, width 200, margins of 2 and a
// strip width of 7 give x from 2 with width 189.
QRect TNV_LabelGrid::GetClientRect() const
{
    return RectLTRB(FMeMargins.left(), FMeMargins.top(), width() - FMeMargins.right() - FSlider.StripWidth(),
                    height() - FMeMargins.bottom());
}

// ---- Scrolling ----

int TNV_LabelGrid::RowH() const
{
    // The line height of the font, the same for "测" as for any label text.
    return FMetrics.height() + FCellMargins.top() + FCellMargins.bottom();
}

// Only whole rows count: a client height of 99 with RowH 20 shows 4 rows. A zero pitch gives 0
// rather than dividing by zero.
int TNV_LabelGrid::RowDisplayCount() const
{
    const int pitch = RowH();
    return pitch > 0 ? qMax(0, GetClientRect().height() / pitch) : 0;
}

// The rows that do not fit; these are the positions ScrollY can take beyond 0.
int TNV_LabelGrid::ScrollRowCount() const
{
    return qMax(0, FRowCount - RowDisplayCount());
}

TNV_ScrollGeometry TNV_LabelGrid::SliderGeometry() const
{
    // The slider stands for the whole height of the control against the rows.
    return {width(), height(), height(), RowH(), ScrollRowCount()};
}

// ---- Colours and painting ----

void TNV_LabelGrid::SetFontColor(std::uint32_t Value)
{
    // The raw platform value is kept for the getters, and the QColor is kept so painting does not
    // convert on every label.
    FFontColor = NV_Color::ResolvePlatformColor(Value);
    FFontQColor = NV_Color::FromPlatform(FFontColor);
}

void TNV_LabelGrid::SetFontSelectColor(std::uint32_t Value)
{
    FFontSelectColor = NV_Color::ResolvePlatformColor(Value);
    FFontSelectQColor = NV_Color::FromPlatform(FFontSelectColor);
}

// Subtracting the top of the first scrolled row's cell moves that row to the top of the image.
// Every later label is shifted by the same amount.
void TNV_LabelGrid::RenderTo(QImage& image)
{
    QPainter painter(&image);
    try {
        painter.fillRect(QRect(0, 0, width(), height()), NV_Color::FromPlatform(Color()));
        const int scrollY = ScrollY();
        // No label in the scrolled row (for example, an empty list) leaves only the background,
        // and the slider is not drawn.
        const int start = FindStartIndexOfRow(scrollY);
        if (start < 0)
            return;
        const int offsetY = FCellList[static_cast<std::size_t>(start)]->CellRect().top();
        painter.setFont(font());
        const int displayRows = RowDisplayCount();
        for (int i = start; i < CellCount(); ++i) {
            const TNV_LabelGrid_Item* label = FCellList[static_cast<std::size_t>(i)].get();
            // Rows are in order, so the first label past the visible rows ends the loop. A row cut
            // off at the bottom is not drawn.
            if (label->Row() - scrollY >= displayRows)
                break;
            label->Paint(painter, offsetY);
        }
        // The slider appears only when some rows do not fit.
        if (ScrollRowCount() > 0) {
            painter.fillRect(ScrollSliderRect(true), NV_Color::FromPlatform(FSlider.CurrentColor()));
        }
    } catch (...) {
        // IsRaise decides whether a failure propagates or the partly drawn image is kept.
        if (IsRaise.load())
            throw;
        // What was drawn stays; the copy to the screen still happens.
    }
}

// The metrics are refreshed on a font change so that RowH and text measuring use the new font
// before the repaint.
void TNV_LabelGrid::changeEvent(QEvent* event)
{
    TNV_GridControl::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        FMetrics = QFontMetrics(font());
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange)
        Paint();
}
