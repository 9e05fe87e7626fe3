// Measuring, placing and painting one label in its grid's font.
#include "controls/NV_LabelGrid_Item.h"

#include "controls/NV_LabelGrid.h"

#include <QPainter>

// The parent is not owned. It supplies the margins, metrics, text length limit and colours.
TNV_LabelGrid_Item::TNV_LabelGrid_Item(TNV_LabelGrid* Parent_Obj) : FParentObj(Parent_Obj)
{
    Empty();
}

void TNV_LabelGrid_Item::Empty()
{
    FCellMargins = QMargins();
    FSelected = false;
    FTextRect = QRect();
    FCellRect = QRect();
    // Row and index of -1 mark a label that has not been laid out. GetMouseEnter is false while
    // the index is -1.
    FRow = -1;
    FIndex = -1;
    FText.clear();
}

// Counts QString units. With a limit of 20, a 25-unit text gives its first 20. A limit of 0 or
// less, or no parent, gives the whole text.
QString TNV_LabelGrid_Item::GetTextMaxLen() const
{
    const int maxLen = FParentObj ? FParentObj->TextLenMax() : 0;
    if (maxLen > 0 && FText.size() > maxLen)
        return FText.left(maxLen);
    return FText;
}

// Measures the uncut text; layout uses GetTextWidthMaxLen instead. Needs a parent.
int TNV_LabelGrid_Item::GetTextWidth(bool IsMargins) const
{
    const QMargins cm = FParentObj->CellMargins();
    return FParentObj->TextMetrics().horizontalAdvance(FText) + (IsMargins ? cm.left() + cm.right() : 0);
}

int TNV_LabelGrid_Item::GetTextWidthMaxLen(bool IsMargins) const
{
    const QMargins cm = FParentObj->CellMargins();
    return FParentObj->TextMetrics().horizontalAdvance(GetTextMaxLen()) + (IsMargins ? cm.left() + cm.right() : 0);
}

// The height depends only on the font, never on the text.
int TNV_LabelGrid_Item::GetTextHeight(bool IsMargins) const
{
    const QMargins cm = FParentObj->CellMargins();
    return FParentObj->TextMetrics().height() + (IsMargins ? cm.top() + cm.bottom() : 0);
}

bool TNV_LabelGrid_Item::GetMouseEnter() const
{
    return FIndex >= 0 && FParentObj != nullptr && FIndex == FParentObj->MouseEnterIndex();
}

// On refusal the label's rectangles and row stay as they were. For example, with a width of 40 and
// margins of 2, the text rectangle starts at x+2 and is 40 wide, and the cell is 48 wide.
bool TNV_LabelGrid_Item::Calc_SetRect(int nIndex, int nRow, const QPoint& nPos, const QRect& Grid_Rect)
{
    const QMargins cm = FParentObj->CellMargins();
    const int w = GetTextWidthMaxLen(false);
    // Compared with the area's width, not its right edge: the layout has always worked so.
    if (nPos.x() > Grid_Rect.left() && nPos.x() + w + cm.left() + cm.right() > Grid_Rect.width())
        return false;
    FIndex = nIndex;
    FRow = nRow;
    const int textH = GetTextHeight(false);
    FTextRect = QRect(nPos.x() + cm.left(), nPos.y() + cm.top(), w, textH);
    FCellRect = QRect(nPos.x(), nPos.y(), w + 2 * (cm.left() + cm.right()), textH + 2 * (cm.top() + cm.bottom()));
    return true;
}

// Selected or hovered labels use the select colour. The text is shifted up by the scroll offset
// and drawn centred on one line.
void TNV_LabelGrid_Item::Paint(QPainter& Bmp, int OffsetY) const
{
    const bool lit = FSelected || GetMouseEnter();
    Bmp.setPen(lit ? FParentObj->FontSelectQColor() : FParentObj->FontQColor());
    Bmp.drawText(FTextRect.translated(0, -OffsetY), Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                 GetTextMaxLen());
}
