// One label of the label grid: its text (cut to the grid's maximum length),
// selection, and the text and cell rectangles of the last layout.
#pragma once

#include <QMargins>
#include <QRect>
#include <QString>

class QPainter;
class TNV_LabelGrid;

class TNV_LabelGrid_Item
{
public:
    explicit TNV_LabelGrid_Item(TNV_LabelGrid* Parent_Obj);

    void Empty();
    // The text cut to the grid's maximum length (no ellipsis), or the whole text.
    QString GetTextMaxLen() const;
    int GetTextWidth(bool IsMargins) const;
    int GetTextWidthMaxLen(bool IsMargins) const;
    int GetTextHeight(bool IsMargins) const;
    bool GetMouseEnter() const;
    // Places the label at nPos in row nRow; false when it does not fit after the row start.
    bool Calc_SetRect(int nIndex, int nRow, const QPoint& nPos, const QRect& Grid_Rect);
    void Paint(QPainter& Bmp, int OffsetY) const;

    TNV_LabelGrid* ParentObj() const { return FParentObj; }
    bool Selected() const { return FSelected; }
    void SetSelected(bool Value) { FSelected = Value; }
    bool MouseEnter() const { return GetMouseEnter(); }
    const QRect& TextRect() const { return FTextRect; }
    const QRect& CellRect() const { return FCellRect; }
    int Index() const { return FIndex; }
    int Row() const { return FRow; }
    const QString& Text() const { return FText; }
    void SetText(const QString& Value) { FText = Value; }
    QString TextMaxLen() const { return GetTextMaxLen(); }

private:
    TNV_LabelGrid* FParentObj = nullptr;
    QMargins FCellMargins;
    bool FSelected = false;
    QRect FTextRect;
    QRect FCellRect;
    int FRow = -1;
    int FIndex = -1;
    QString FText;
};
