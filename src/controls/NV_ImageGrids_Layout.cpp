// Layout and scroll arithmetic of the thumbnail grid, to the pixel: columns
// spread across the grid area, rows scrolled whole, the slider sized by content.
#include "controls/NV_ImageGrids.h"

#include "controls/NV_Rect.h"

#include <QResizeEvent>

QRect TNV_ImageGrids::GridArea() const
{
    // The widget's rectangle less its margins on all four sides and, on the right, less the slider
    // strip as well.
    return RectLTRB(FMeMargins.left(), FMeMargins.top(), width() - FMeMargins.right() - FSlider.StripWidth(),
                    height() - FMeMargins.bottom());
}

QRect TNV_ImageGrids::ClientRect() const
{
    return GridArea();
}

int TNV_ImageGrids::ColCount() const
{
    const int pitch = CellSizeW();
    if (pitch <= 0)
        return 0;
    // Only whole cells count: a grid area 500 wide with a pitch of 120 gives 4 columns, and the 20
    // pixels left over are spread between them by CellDrawRect.
    return qMax(0, GridArea().width() / pitch);
}

int TNV_ImageGrids::RowCount(bool IsWhole) const
{
    const int pitch = CellSizeH();
    if (pitch <= 0)
        return 0;
    const int h = GridArea().height();
    if (h <= 0)
        return 0;
    // With IsWhole only fully shown rows count, otherwise a cut-off last row counts too: a height
    // of 350 with a pitch of 100 gives 3 or 4.
    int rows = h / pitch;
    if (!IsWhole && h % pitch != 0)
        ++rows;
    return rows;
}

int TNV_ImageGrids::GridTotalRowCount() const
{
    const int cols = ColCount();
    if (cols <= 0)
        return 0;
    // Rounds up so a short last row still counts: 10 cells in 4 columns make 3 rows.
    return (CellCount() + cols - 1) / cols;
}

int TNV_ImageGrids::ScrollRowCount() const
{
    // Rows that do not fit fully in the view; this is the highest first row the scroll can reach.
    return qMax(0, GridTotalRowCount() - RowCount(true));
}

QPoint TNV_ImageGrids::CellPoint(int Index) const
{
    const int cols = ColCount();
    if (!CheckIndex(Index) || cols <= 0)
        return {-1, -1};
    return {Index % cols, Index / cols};
}

int TNV_ImageGrids::CellIndexOfPoint(const QPoint& Pt) const
{
    // Computed in 64 bits so a large row times the column count cannot overflow; points before the
    // first cell or past the last give -1.
    const qint64 index = static_cast<qint64>(Pt.x()) + static_cast<qint64>(Pt.y()) * ColCount();
    return index >= 0 && index < CellCount() ? static_cast<int>(index) : -1;
}

bool TNV_ImageGrids::VisibleIndexRange(int* first, int* end) const
{
    const int cols = ColCount();
    *first = CellIndexOfPoint(QPoint(0, ScrollY()));
    if (cols <= 0 || *first < 0)
        return false;
    // Cells outside the view have the empty rectangle, so only these can be hit or drawn.
    *end = qMin<qint64>(CellCount(), static_cast<qint64>(ScrollY() + RowCount(false)) * cols);
    return true;
}

QRect TNV_ImageGrids::CellDrawRect(int Index) const
{
    const QRect none(-1, -1, 0, 0);
    const QPoint cell = CellPoint(Index);
    const int scrollY = ScrollY();
    if (cell.x() < 0)
        return none;
    // Rows scrolled above the view or below its last, partly shown row get the empty rectangle.
    if (cell.y() < scrollY || cell.y() >= scrollY + RowCount(false))
        return none;
    const int n = ColCount();
    const QRect area = GridArea();
    // The leftover width is split into 2n-2 half gaps, so the first column touches the left edge
    // and the last one the right. With a width of 500, n=4 and a pitch of 120, spread is
    // (500-480)/6 = 3. A single column gets 0, which also avoids dividing by zero.
    const int spread = n == 1 ? 0 : (area.width() - n * CellSizeW()) / (2 * n - 2);
    const int r = cell.y() - scrollY;
    const int c = cell.x();
    const int left = area.left() + c * (FCellWidth + FCellMargins.left() + FCellMargins.right() + 2 * spread);
    // Top margins add up r+1 times, so even the first row sits one top margin below the area's
    // top.
    const int top = area.top() + r * (FCellHeight + FCellMargins.bottom()) + (r + 1) * FCellMargins.top();
    return QRect(left, top, FCellWidth, FCellHeight);
}

// ---- Scrolling ----

TNV_ScrollGeometry TNV_ImageGrids::SliderGeometry() const
{
    return {width(), height(), GridArea().height(), CellSizeH(), ScrollRowCount()};
}

void TNV_ImageGrids::resizeEvent(QResizeEvent* event)
{
    TNV_GridControl::resizeEvent(event);
    // Clamps the first row to what the new size leaves to scroll.
    SetScrollY(ScrollY());
    InvalidateView();
}
