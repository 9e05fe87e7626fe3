// The thumbnail grid's cells, selection, look loading and the routing of Qt's
// pointer, wheel and key events into the grid's handlers.
#include "controls/NV_ImageGrids.h"

#include "common/DebugMode.h"

#include "common/IntegerList.h"
#include "controls/NV_Color.h"
#include "controls/NV_FontResolver.h"
#include "controls/NV_LookXml.h"

#include <QEnterEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QWheelEvent>

TNV_ImageGrids::TNV_ImageGrids(QWidget* AOwner)
    : QWidget(AOwner), FXMLThumbnailXing(std::make_unique<TNV_ImageGrids_Item_ThumbnailXing>(nullptr, nullptr))
{
    NV_FontResolver::InstallSubstitutes();
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    FBandPen = QPen(NV_Color::FromArgb(FMouseSelectRectBorderColor), 1, Qt::DotLine);
    FEmptyTextFont = NV_FontResolver::PointFont(QString::fromUtf16(C_FontFamily_Default), C_GridEmptyTextPointSize);
    FPrefetchTimer.setSingleShot(true);
    FPrefetchTimer.setInterval(0);
    connect(&FPrefetchTimer, &QTimer::timeout, this, &TNV_ImageGrids::PrefetchStep);
}

TNV_ImageGrids::~TNV_ImageGrids() = default;

bool TNV_ImageGrids::LoadFromXML(const QString& FileName)
{
    try {
        if (!QFileInfo(FileName).isFile())
            return false;
        TNV_LookXml look;
        if (!look.Load(FileName))
            return false;
        const TNV_LookXmlNode* node = look.Section(C_XML_Node_ImageGrid);
        if (node == nullptr)
            return false;
        if (!FIsXMLLoaded) {
            FCellType = static_cast<TNV_CellType>(node->ReadInteger(QStringLiteral("CellType"), C_Default_CellType));
            FCellWidth = node->ReadInteger(QStringLiteral("CellWidth"), C_Default_CellWidth);
            FCellHeight = node->ReadInteger(QStringLiteral("CellHeight"), C_Default_CellHeight);
            FScrollWidth = node->ReadInteger(QStringLiteral("ScrollWidth"), C_Default_ScrollWidth);
            FScrollMinHeight = node->ReadInteger(QStringLiteral("ScrollMinHeight"), C_Default_ScrollMinHeight);
            FScrollSliderColorNormal = NV_Color::ResolvePlatformColor(
                node->ReadColor(QStringLiteral("ScrollSliderColorNormal"), C_Default_ScrollSliderColor));
            FScrollSliderColorEnter = NV_Color::ResolvePlatformColor(
                node->ReadColor(QStringLiteral("ScrollSliderColorEnter"), C_Default_ScrollSliderColor));
            FScrollSliderColorDown = NV_Color::ResolvePlatformColor(
                node->ReadColor(QStringLiteral("ScrollSliderColorDown"), C_Default_ScrollSliderColor));
            SetMouseSelectRectColors(
                node->ReadColor(QStringLiteral("MouseSelectRectColor"), C_Default_MouseSelectRectColor),
                node->ReadColor(QStringLiteral("MouseSelectRectBorderColor"), C_Default_MouseSelectRectBorderColor));
            FMeMargins = node->ReadMargins(QStringLiteral("MeMargins"));
            FCellMargins = node->ReadMargins(QStringLiteral("CellMargins"));
            FScrollMargins = node->ReadMargins(QStringLiteral("ScrollMargins"));
        }
        FIsXMLLoaded = true;
        // The cell look must be spelled exactly; the template checks the name itself.
        const TNV_LookXmlNode* cellLook = nullptr;
        for (const auto& child : node->Children) {
            if (child->Name.compare(C_XML_Node_ThumbnailXing, Qt::CaseInsensitive) == 0) {
                cellLook = child.get();
                break;
            }
        }
        if (cellLook != nullptr)
            FXMLThumbnailXing->LoadFromXML(cellLook);
        FBufferDirty = true;
        return true;
    } catch (...) {
        if (IsRaise.load())
            throw;
        return false;
    }
}

TNV_ImageGrids_Item_ThumbnailXing* TNV_ImageGrids::AddCell()
{
    if (FCellType != nvgtThumbnailXing)
        return nullptr;
    auto item = std::make_unique<TNV_ImageGrids_Item_ThumbnailXing>(this, FXMLThumbnailXing.get());
    TNV_ImageGrids_Item_ThumbnailXing* raw = item.get();
    FCellList.push_back(std::move(item));
    return raw;
}

void TNV_ImageGrids::AppendCell(std::unique_ptr<TNV_ImageGrids_Item_Base> item)
{
    if (item)
        FCellList.push_back(std::move(item));
}

void TNV_ImageGrids::ClearCells()
{
    ForgetDecoded();
    FCellList.clear();
}

TNV_ImageGrids_Item_Base* TNV_ImageGrids::Item(int Index) const
{
    return CheckIndex(Index) ? FCellList[static_cast<std::size_t>(Index)].get() : nullptr;
}

TNV_ImageGrids_Item_ThumbnailXing* TNV_ImageGrids::ItemThumbXing(int Index) const
{
    if (FCellType != nvgtThumbnailXing)
        return nullptr;
    return dynamic_cast<TNV_ImageGrids_Item_ThumbnailXing*>(Item(Index));
}

bool TNV_ImageGrids::SelectItem(int Index) const
{
    const TNV_ImageGrids_Item_Base* item = Item(Index);
    return item != nullptr && item->Selected();
}

void TNV_ImageGrids::SetSelectItem(int Index, bool Value)
{
    if (TNV_ImageGrids_Item_Base* item = Item(Index))
        item->SetSelected(Value);
}

bool TNV_ImageGrids::SelectItemAll() const
{
    if (FCellList.empty())
        return false;
    for (const auto& item : FCellList) {
        if (!item->Selected())
            return false;
    }
    return true;
}

void TNV_ImageGrids::SetSelectItemAll(bool Value)
{
    for (const auto& item : FCellList)
        item->SetSelected(Value);
}

TIntegerList TNV_ImageGrids::SelectItemList() const
{
    TIntegerList list;
    for (int i = 0; i < CellCount(); ++i) {
        if (FCellList[static_cast<std::size_t>(i)]->Selected())
            list.Add(i);
    }
    return list;
}

void TNV_ImageGrids::SetSelectItemList(const TIntegerList* Value)
{
    if (Value == nullptr)
        return;
    for (const std::int32_t index : *Value)
        SetSelectItem(index, true);
}

bool TNV_ImageGrids::IsHasSelected() const
{
    for (const auto& item : FCellList) {
        if (item->Selected())
            return true;
    }
    return false;
}

void TNV_ImageGrids::SetScrollSliderColors(std::uint32_t Normal, std::uint32_t Enter, std::uint32_t Down)
{
    FScrollSliderColorNormal = NV_Color::ResolvePlatformColor(Normal);
    FScrollSliderColorEnter = NV_Color::ResolvePlatformColor(Enter);
    FScrollSliderColorDown = NV_Color::ResolvePlatformColor(Down);
}

void TNV_ImageGrids::SetMouseSelectRectColors(std::uint32_t Fill, std::uint32_t Border)
{
    FMouseSelectRectColor = Fill;
    FMouseSelectRectBorderColor = Border;
    FBandPen.setColor(NV_Color::FromArgb(Border));
}

void TNV_ImageGrids::SetColor(std::uint32_t Value)
{
    FColor = Value;
    Paint();
}

void TNV_ImageGrids::SetOnImageGrids_Item_MouseEvent(TNV_ImageGrids_Item_MouseEvent Value)
{
    FOnImageGrids_Item_MouseEvent = std::move(Value);
}

void TNV_ImageGrids::SetOnImageGrids_Item_ScrollEvent(TNV_ImageGrids_Item_ScrollEvent Value)
{
    FOnImageGrids_Item_ScrollEvent = std::move(Value);
}

// ---- Qt event routing ----

void TNV_ImageGrids::RouteMouse(int Msg, int X, int Y, TShiftState Shift)
{
    if (!DoMouseEvent_Grid(Msg, X, Y, Shift))
        DoMouseEvent_Scroll(Msg, X, Y, Shift);
}

void TNV_ImageGrids::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    if (focusPolicy() != Qt::NoFocus)
        setFocus(Qt::MouseFocusReason);
    const QPoint p = event->position().toPoint();
    RouteMouse(C_Msg_LButtonDown, p.x(), p.y(), event->modifiers());
}

void TNV_ImageGrids::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->position().toPoint();
    RouteMouse(C_Msg_LButtonUp, p.x(), p.y(), event->modifiers());
}

void TNV_ImageGrids::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends press, release, double-click, release; the double-click stands for
    // the second press, as the platform message does.
    QWidget::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->position().toPoint();
    RouteMouse(C_Msg_LButtonDblClk, p.x(), p.y(), event->modifiers());
}

void TNV_ImageGrids::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    const QPoint p = event->position().toPoint();
    RouteMouse(C_Msg_MouseMove, p.x(), p.y(), event->modifiers());
}

void TNV_ImageGrids::enterEvent(QEnterEvent* event)
{
    const QPoint p = event->position().toPoint();
    RouteMouse(C_Msg_MouseEnter, p.x(), p.y(), {});
}

void TNV_ImageGrids::leaveEvent(QEvent* event)
{
    Q_UNUSED(event);
    const QPoint p = mapFromGlobal(QCursor::pos());
    RouteMouse(C_Msg_MouseLeave, p.x(), p.y(), {});
}

void TNV_ImageGrids::wheelEvent(QWheelEvent* event)
{
    bool handled = false;
    DoNVEventMouseWheel(this, event->modifiers(), event->angleDelta().y(), event->position().toPoint(), handled);
    event->setAccepted(handled);
}

void TNV_ImageGrids::keyPressEvent(QKeyEvent* event)
{
    int key = event->key();
    DoKeyEvent_Grid(C_Msg_KeyDown, key, event->modifiers());
    QWidget::keyPressEvent(event);
}

void TNV_ImageGrids::keyReleaseEvent(QKeyEvent* event)
{
    int key = event->key();
    DoKeyEvent_Grid(C_Msg_KeyUp, key, event->modifiers());
    QWidget::keyReleaseEvent(event);
}

bool TNV_ImageGrids::event(QEvent* event)
{
    // The tooltip is shown by the move handler over selected cells only.
    if (event->type() == QEvent::ToolTip)
        return true;
    if (event->type() == QEvent::ShortcutOverride) {
        // Up and Down belong to the grid, not to the window's shortcuts.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void TNV_ImageGrids::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        Paint();
}
