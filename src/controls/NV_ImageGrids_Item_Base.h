// One cell of the thumbnail grid: its selection, caption, selected-border look
// and the client rectangle inside its margins.
#pragma once

#include "controls/NV_GridTypes.h"

#include <QMargins>
#include <QRect>
#include <QString>
#include <cstdint>

class QPainter;
class TNV_ImageGrids;
struct TNV_LookXmlNode;

// Fallbacks for the selected outline and fill. LoadFromXML passes them through
// ResolvePlatformColor when the node lacks the attribute.
constexpr std::uint32_t C_Default_CellSelectedBorderLineColor = 0x00F000D2;
constexpr std::uint32_t C_Default_CellSelectedBorderFillColor = 0x00BFFFD8;

// A polymorphic cell; the grid holds cells through unique_ptr and calls Paint and
// DoMouseEvent_Cell through this interface.
class TNV_ImageGrids_Item_Base
{
public:
    TNV_ImageGrids_Item_Base(TNV_ImageGrids* Parent_Obj, const TNV_ImageGrids_Item_Base* CopyFrom);
    virtual ~TNV_ImageGrids_Item_Base() = default;
    // Copying is deleted; a look is shared through CopyXMLFrom or the constructor's CopyFrom
    // instead.
    TNV_ImageGrids_Item_Base(const TNV_ImageGrids_Item_Base&) = delete;
    TNV_ImageGrids_Item_Base& operator=(const TNV_ImageGrids_Item_Base&) = delete;

    virtual void Paint(QPainter& Graphics, const QRect& Cell_Rect);
    virtual bool LoadFromXML(const TNV_LookXmlNode* Node);
    // Whether the point lies in the cell, for the pointer messages a cell reports.
    virtual bool DoMouseEvent_Cell(const QRect& Cell_Rect, int Index, int Msg, int X, int Y, TShiftState Shift);
    // Copies the look (colours, margins), never the caption, selection or picture.
    virtual void CopyXMLFrom(const TNV_ImageGrids_Item_Base* source);

    // The cell rectangle shrunk by FMeMargins; for example, margins of 4 on every side turn 0,0
    // 180x140 into 4,4 172x132.
    QRect GetCellClientRect(const QRect& CellRect) const;

    // Null for the template cell, which the grid builds with no parent.
    TNV_ImageGrids* ParentObj() const { return FParentObj; }
    const QMargins& MeMargins() const { return FMeMargins; }
    void SetMeMargins(const QMargins& value) { FMeMargins = value; }
    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& value) { FCaption = value; }
    bool Selected() const { return FSelected; }
    // Only stores the flag; the grid must repaint for the change to show.
    void SetSelected(bool value) { FSelected = value; }
    bool IsXMLLoaded() const { return FIsXMLLoaded; }
    std::uint32_t CellSelectedBorderLineColor() const { return FCellSelectedBorderLineColor; }
    void SetCellSelectedBorderLineColor(std::uint32_t value) { FCellSelectedBorderLineColor = value; }
    std::uint32_t CellSelectedBorderFillColor() const { return FCellSelectedBorderFillColor; }
    void SetCellSelectedBorderFillColor(std::uint32_t value) { FCellSelectedBorderFillColor = value; }

private:
    void CopyBaseXMLFrom(const TNV_ImageGrids_Item_Base* source);

    // Not owned: the grid owns its cells, not the other way round.
    TNV_ImageGrids* FParentObj = nullptr;
    QMargins FMeMargins;
    QString FCaption;
    bool FSelected = false;
    bool FIsXMLLoaded = false;
    std::uint32_t FCellSelectedBorderLineColor = C_Default_CellSelectedBorderLineColor;
    std::uint32_t FCellSelectedBorderFillColor = C_Default_CellSelectedBorderFillColor;
};
