// Layout and scroll arithmetic of the thumbnail grid, to the pixel: columns
// spread across the grid area, rows scrolled whole, the slider sized by content.
#include "controls/NV_ImageGrids.h"

#include "controls/NV_Rect.h"

#include <QResizeEvent>
#include <cmath>

QRect TNV_ImageGrids::GridArea() const
{
    return RectLTRB(FMeMargins.left(), FMeMargins.top(), width() - FMeMargins.right() - StripWidth(),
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
    return (CellCount() + cols - 1) / cols;
}

int TNV_ImageGrids::ScrollRowCount() const
{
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
    const qint64 index = static_cast<qint64>(Pt.x()) + static_cast<qint64>(Pt.y()) * ColCount();
    return index >= 0 && index < CellCount() ? static_cast<int>(index) : -1;
}

QRect TNV_ImageGrids::CellDrawRect(int Index) const
{
    const QRect none(-1, -1, 0, 0);
    const QPoint cell = CellPoint(Index);
    if (cell.x() < 0)
        return none;
    if (cell.y() < FScrollY || cell.y() >= FScrollY + RowCount(false))
        return none;
    const int n = ColCount();
    const QRect area = GridArea();
    const int spread = n == 1 ? 0 : (area.width() - n * CellSizeW()) / (2 * n - 2);
    const int r = cell.y() - FScrollY;
    const int c = cell.x();
    const int left = area.left() + c * (FCellWidth + FCellMargins.left() + FCellMargins.right() + 2 * spread);
    const int top = area.top() + r * (FCellHeight + FCellMargins.bottom()) + (r + 1) * FCellMargins.top();
    return QRect(left, top, FCellWidth, FCellHeight);
}

// ---- Scrolling ----

int TNV_ImageGrids::TrackHeight() const
{
    return height() - FScrollMargins.top() - FScrollMargins.bottom();
}

QRect TNV_ImageGrids::ScrollRect(bool IsGlobal) const
{
    if (IsGlobal)
        return QRect(width() - StripWidth(), 0, StripWidth(), height());
    return QRect(width() - FScrollWidth, FScrollMargins.top(), FScrollWidth, TrackHeight());
}

int TNV_ImageGrids::ScrollSliderHeight() const
{
    const int trackH = TrackHeight();
    const int clientH = GridArea().height();
    const double denominator = static_cast<double>(clientH) + static_cast<double>(CellSizeH()) * ScrollRowCount();
    int h = 0;
    if (denominator != 0)
        h = static_cast<int>(std::trunc(static_cast<double>(trackH) * clientH / denominator));
    h = qMin(h, trackH);
    return qMax(h, FScrollMinHeight);
}

int TNV_ImageGrids::ScrollYSiteRowToPos(int Scroll_Y) const
{
    const int rows = ScrollRowCount();
    if (rows == 0)
        return 0;
    return static_cast<int>(static_cast<qint64>(Scroll_Y) * (TrackHeight() - ScrollSliderHeight()) / rows);
}

int TNV_ImageGrids::ScrollYSitePosToRow(int Scroll_YPos) const
{
    const int free = TrackHeight() - ScrollSliderHeight();
    if (free == 0)
        return 0;
    return static_cast<int>(static_cast<qint64>(Scroll_YPos) * ScrollRowCount() / free);
}

void TNV_ImageGrids::SetScrollY(std::int32_t Value)
{
    FScrollY = qMax(0, Value);
    FScrollY = qMin(FScrollY, ScrollRowCount());
    SetScrollYPos(ScrollYSiteRowToPos(FScrollY));
}

void TNV_ImageGrids::SetScrollYPos(std::int32_t Value)
{
    FScrollYPos = qMax(0, Value);
    const int sliderH = ScrollSliderHeight();
    if (FScrollYPos + sliderH > TrackHeight())
        FScrollYPos = TrackHeight() - sliderH;
}

QRect TNV_ImageGrids::ScrollSliderRect(bool IsScrollYPos)
{
    const QRect track = ScrollRect(false);
    const int sliderH = ScrollSliderHeight();
    QRect slider(track.left(), track.top(), track.width(), sliderH);
    if (IsScrollYPos) {
        SetScrollY(FScrollY);
        int offset = FScrollYPos;
        if (offset + sliderH > track.height())
            offset = track.height() - sliderH;
        slider.translate(0, offset);
    }
    return slider;
}

void TNV_ImageGrids::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (ScrollRowCount() == 0)
        FScrollY = 0;
    SetScrollY(FScrollY);
    FBufferDirty = true;
}
