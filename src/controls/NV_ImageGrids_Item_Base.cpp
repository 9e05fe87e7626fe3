// The base cell: look copying, the selected-border painting and the hit test.
#include "controls/NV_ImageGrids_Item_Base.h"

#include "controls/NV_Color.h"
#include "controls/NV_LookXml.h"

#include <QPainter>

// Copies only the base look from CopyFrom; a null source keeps the default colours and empty
// margins.
TNV_ImageGrids_Item_Base::TNV_ImageGrids_Item_Base(TNV_ImageGrids* Parent_Obj, const TNV_ImageGrids_Item_Base* CopyFrom)
    : FParentObj(Parent_Obj)
{
    // Calls the non-virtual helper because a virtual call made here would not reach a subclass;
    // subclass constructors copy their own part.
    CopyBaseXMLFrom(CopyFrom);
}

void TNV_ImageGrids_Item_Base::CopyBaseXMLFrom(const TNV_ImageGrids_Item_Base* source)
{
    // A null source leaves every field as it was.
    if (source == nullptr)
        return;
    FCellSelectedBorderLineColor = source->FCellSelectedBorderLineColor;
    FCellSelectedBorderFillColor = source->FCellSelectedBorderFillColor;
    FMeMargins = source->FMeMargins;
}

void TNV_ImageGrids_Item_Base::CopyXMLFrom(const TNV_ImageGrids_Item_Base* source)
{
    CopyBaseXMLFrom(source);
}

QRect TNV_ImageGrids_Item_Base::GetCellClientRect(const QRect& CellRect) const
{
    return CellRect.marginsRemoved(FMeMargins);
}

void TNV_ImageGrids_Item_Base::Paint(QPainter& Graphics, const QRect& Cell_Rect)
{
    // Unselected cells and empty rectangles draw nothing here.
    if (!FSelected || Cell_Rect.isEmpty())
        return;
    // The fill goes first and the one-pixel outline over it; both colours are stored in platform
    // form and converted here.
    Graphics.fillRect(Cell_Rect, NV_Color::FromPlatform(FCellSelectedBorderFillColor));
    Graphics.setPen(QPen(NV_Color::FromPlatform(FCellSelectedBorderLineColor), 1));
    Graphics.setBrush(Qt::NoBrush);
    Graphics.drawRect(Cell_Rect);
}

bool TNV_ImageGrids_Item_Base::LoadFromXML(const TNV_LookXmlNode* Node)
{
    // A second load is a no-op that still reports success.
    if (FIsXMLLoaded)
        return true;
    if (Node == nullptr)
        return false;
    // Colours are resolved to platform form once, at load time, so Paint only converts them.
    FCellSelectedBorderLineColor = NV_Color::ResolvePlatformColor(
        Node->ReadColor(QStringLiteral("CellSelectedBorderLineColor"), C_Default_CellSelectedBorderLineColor));
    FCellSelectedBorderFillColor = NV_Color::ResolvePlatformColor(
        Node->ReadColor(QStringLiteral("CellSelectedBorderFillColor"), C_Default_CellSelectedBorderFillColor));
    FMeMargins = Node->ReadMargins(QStringLiteral("MeMargins"));
    return true;
}

bool TNV_ImageGrids_Item_Base::DoMouseEvent_Cell(const QRect& Cell_Rect, int Index, int Msg, int X, int Y,
                                                 TShiftState Shift)
{
    Q_UNUSED(Index);
    Q_UNUSED(Shift);
    // Only these five messages test the point against the cell; any other message returns false.
    // Index and Shift play no part.
    switch (Msg) {
    case C_Msg_MouseMove:
    case C_Msg_LButtonDown:
    case C_Msg_LButtonUp:
    case C_Msg_LButtonDblClk:
    case C_Msg_MouseEnter:
        return Cell_Rect.contains(X, Y);
    default:
        return false;
    }
}
