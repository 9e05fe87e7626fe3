// The thumbnail grid's cells, look loading, owner events, and its own handling
// of tooltip and state-change events.
#include "controls/NV_ImageGrids.h"

#include "common/DebugMode.h"

#include "controls/NV_Color.h"
#include "controls/NV_FontResolver.h"
#include "controls/NV_LookXml.h"

#include <QEvent>

// The base grid gets truncating scroll rounding and the system scrollbar colour. The look template
// is built with no parent and no source, so it begins with the item defaults until LoadFromXML
// fills it.
TNV_ImageGrids::TNV_ImageGrids(QWidget* AOwner)
    : TNV_GridControl(AOwner, TNV_ScrollRounding::Truncate, NV_Color::C_SysColor_ScrollBar),
      FXMLThumbnailXing(std::make_unique<TNV_ImageGrids_Item_ThumbnailXing>(nullptr, nullptr))
{
    // A dotted one-pixel pen for the rubber-band outline; SetMouseSelectRectColors updates it
    // whenever the border colour changes.
    FBandPen = QPen(NV_Color::FromArgb(FMouseSelectRectBorderColor), 1, Qt::DotLine);
    FEmptyTextFont = NV_FontResolver::PointFont(QString::fromUtf16(C_FontFamily_Default), C_GridEmptyTextPointSize);
    // Single-shot with zero interval: each start runs PrefetchStep once on the next pass of the
    // event loop, so every further step needs another start.
    FPrefetchTimer.setSingleShot(true);
    FPrefetchTimer.setInterval(0);
    connect(&FPrefetchTimer, &QTimer::timeout, this, &TNV_ImageGrids::PrefetchStep);
}

TNV_ImageGrids::~TNV_ImageGrids() = default;

bool TNV_ImageGrids::LoadFromXML(const QString& FileName)
{
    // The load runs inside GuardedCall, with false as its fallback result.
    return GuardedCall(false, [&]() -> bool {
        TNV_LookXml look;
        const TNV_LookXmlNode* node = look.LoadSection(FileName, C_XML_Node_ImageGrid);
        // A file without the section returns false and leaves FIsXMLLoaded unchanged.
        if (node == nullptr)
            return false;
        // Grid geometry, slider and band colours are read only on the first successful load; later
        // loads refresh only the cell template.
        if (!FIsXMLLoaded) {
            FCellType = static_cast<TNV_CellType>(node->ReadInteger(QStringLiteral("CellType"), C_Default_CellType));
            FCellWidth = node->ReadInteger(QStringLiteral("CellWidth"), C_Default_CellWidth);
            FCellHeight = node->ReadInteger(QStringLiteral("CellHeight"), C_Default_CellHeight);
            FSlider.LoadFromXML(*node, C_Default_ScrollWidth, C_Default_ScrollMinHeight, C_Default_ScrollSliderColor);
            SetMouseSelectRectColors(
                node->ReadColor(QStringLiteral("MouseSelectRectColor"), C_Default_MouseSelectRectColor),
                node->ReadColor(QStringLiteral("MouseSelectRectBorderColor"), C_Default_MouseSelectRectBorderColor));
            FMeMargins = node->ReadMargins(QStringLiteral("MeMargins"));
            FCellMargins = node->ReadMargins(QStringLiteral("CellMargins"));
        }
        FIsXMLLoaded = true;
        // The cell look must be spelled exactly; the template checks the name itself.
        const TNV_LookXmlNode* cellLook = nullptr;
        // The first child whose name matches, ignoring case, is taken as the cell look.
        for (const auto& child : node->Children) {
            if (child->Name.compare(C_XML_Node_ThumbnailXing, Qt::CaseInsensitive) == 0) {
                cellLook = child.get();
                break;
            }
        }
        if (cellLook != nullptr)
            FXMLThumbnailXing->LoadFromXML(cellLook);
        // Every successful load invalidates the view, including one that found no cell look.
        InvalidateView();
        return true;
    });
}

TNV_ImageGrids_Item_ThumbnailXing* TNV_ImageGrids::AddCell()
{
    // Cells can only be made for the ThumbnailXing cell type; any other type gives null.
    if (FCellType != nvgtThumbnailXing)
        return nullptr;
    // The new cell copies the template's look at creation. The list owns it, and the returned
    // pointer stays valid while the cell remains in the list.
    auto item = std::make_unique<TNV_ImageGrids_Item_ThumbnailXing>(this, FXMLThumbnailXing.get());
    TNV_ImageGrids_Item_ThumbnailXing* raw = item.get();
    FCellList.push_back(std::move(item));
    return raw;
}

void TNV_ImageGrids::AppendCell(std::unique_ptr<TNV_ImageGrids_Item_Base> item)
{
    // A null item is dropped silently.
    if (item)
        FCellList.push_back(std::move(item));
}

void TNV_ImageGrids::ClearCells()
{
    // Runs before the list is emptied, while the indexes in FDecodedIndexes still name existing
    // cells.
    ForgetDecoded();
    FCellList.clear();
}

TNV_ImageGrids_Item_ThumbnailXing* TNV_ImageGrids::ItemThumbXing(int Index) const
{
    if (FCellType != nvgtThumbnailXing)
        return nullptr;
    // The dynamic_cast yields null for a cell of another subclass, such as one added through
    // AppendCell.
    return dynamic_cast<TNV_ImageGrids_Item_ThumbnailXing*>(Item(Index));
}

void TNV_ImageGrids::SetMouseSelectRectColors(std::uint32_t Fill, std::uint32_t Border)
{
    FMouseSelectRectColor = Fill;
    FMouseSelectRectBorderColor = Border;
    FBandPen.setColor(NV_Color::FromArgb(Border));
}

void TNV_ImageGrids::SetOnImageGrids_Item_MouseEvent(TNV_ImageGrids_Item_MouseEvent Value)
{
    FOnImageGrids_Item_MouseEvent = std::move(Value);
}

void TNV_ImageGrids::SetOnImageGrids_Item_ScrollEvent(TNV_ImageGrids_Item_ScrollEvent Value)
{
    FOnImageGrids_Item_ScrollEvent = std::move(Value);
}

bool TNV_ImageGrids::event(QEvent* event)
{
    // The tooltip is shown by the move handler over selected cells only.
    if (event->type() == QEvent::ToolTip)
        return true;
    return TNV_GridControl::event(event);
}

void TNV_ImageGrids::changeEvent(QEvent* event)
{
    // The base handler runs first so the enabled state is already updated when Paint runs;
    // repainting at once shows or removes the disabled veil.
    TNV_GridControl::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        Paint();
}
