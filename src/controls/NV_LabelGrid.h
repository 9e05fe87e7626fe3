// The label grid: short texts laid out left to right in wrapping rows, clicked
// to select (single or multiple), scrolled by rows with a thin slider.
#pragma once

#include "common/IntegerList.h"
#include "controls/NV_GridTypes.h"
#include "controls/NV_LabelGrid_Item.h"

#include <QColor>
#include <QFontMetrics>
#include <QImage>
#include <QMargins>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

using TNV_CellMouseDownEvent =
    std::function<void(class TNV_LabelGrid* Sender, TNV_LabelGrid_Item* LabelItem, int Index, int OffsetY)>;

inline const QString C_XML_Node_LabelGrid = QStringLiteral("LabelGrid");
constexpr int C_TextLenMax_Default = 20;
constexpr std::uint32_t C_Default_FontColor = 0x00A5A5A5;
constexpr std::uint32_t C_Default_FontSelectColor = 0x004A73FF;
constexpr std::int32_t C_Default_LabelScrollWidth = 5;
constexpr std::int32_t C_Default_LabelScrollMinHeight = 10;
constexpr std::uint32_t C_Default_LabelScrollSliderColor = 0xFF000011;
// Slider colour before a look is loaded (red, platform form).
constexpr std::uint32_t C_LabelSliderColorInitial = 0x000000FF;

class TNV_LabelGrid : public QWidget
{
    Q_OBJECT

public:
    using TCellList = std::vector<std::unique_ptr<TNV_LabelGrid_Item>>;

    explicit TNV_LabelGrid(QWidget* AOwner = nullptr);
    ~TNV_LabelGrid() override;

    bool LoadFromXML(const QString& FileName);
    TNV_LabelGrid_Item* AddCell();
    void ClearCells() { FCellList.clear(); }
    const TCellList& CellList() const { return FCellList; }
    int CellCount() const { return static_cast<int>(FCellList.size()); }
    // Lays out every label; call after changing the list, the texts, the font or the size.
    bool Calc_CellRect();

    bool CheckIndex(int Index) const { return Index >= 0 && Index < CellCount(); }
    TNV_LabelGrid_Item* Item(int Index) const;
    bool SelectItem(int Index) const;
    void SetSelectItem(int Index, bool Value);
    bool SelectItemAll() const;
    void SetSelectItemAll(bool Value);
    TIntegerList SelectItemList() const;
    void SetSelectItemList(const TIntegerList* Value);
    bool IsHasSelected() const;
    int SelectIndex() const;
    int FindStartIndexOfRow(int nRow) const;
    QRect GetClientRect() const;

    int RowH() const;
    int RowDisplayCount() const;
    int RowCount() const { return FRowCount; }
    int ScrollRowCount() const;
    int ScrollSliderHeight() const;
    QRect ScrollRect(bool IsGlobal) const;
    QRect ScrollSliderRect(bool IsScrollYPos);
    int ScrollYSiteRowToPos(int Scroll_Y) const;
    int ScrollYSitePosToRow(int Scroll_YPos) const;
    std::int32_t ScrollY() const { return FScrollY; }
    void SetScrollY(std::int32_t Value);
    std::int32_t ScrollYPos() const { return FScrollYPos; }
    void SetScrollYPos(std::int32_t Value);

    bool DoMouseEvent_Grid(int Msg, int X, int Y, TShiftState Shift);
    bool DoMouseEvent_Scroll(int Msg, int X, int Y, TShiftState Shift);
    bool DoKeyEvent_Grid(int Msg, int& Key, TShiftState Shift);
    void DoNVEventMouseWheel(QObject* Sender, TShiftState Shift, int WheelDelta, const QPoint& MousePos, bool& Handled);

    void Paint();
    QImage RenderImage(qreal devicePixelRatio);

    int MouseEnterIndex() const { return FMouseEnterIndex; }
    bool IsSingleSelection() const { return FIsSingleSelection; }
    void SetIsSingleSelection(bool Value) { FIsSingleSelection = Value; }
    int TextLenMax() const { return FTextLenMax; }
    void SetTextLenMax(int Value) { FTextLenMax = Value; }
    const QMargins& MeMargins() const { return FMeMargins; }
    void SetMeMargins(const QMargins& Value) { FMeMargins = Value; }
    const QMargins& CellMargins() const { return FCellMargins; }
    void SetCellMargins(const QMargins& Value) { FCellMargins = Value; }
    const QMargins& ScrollMargins() const { return FScrollMargins; }
    void SetScrollMargins(const QMargins& Value) { FScrollMargins = Value; }
    std::int32_t ScrollWidth() const { return FScrollWidth; }
    void SetScrollWidth(std::int32_t Value) { FScrollWidth = Value; }
    std::int32_t ScrollMinHeight() const { return FScrollMinHeight; }
    void SetScrollMinHeight(std::int32_t Value) { FScrollMinHeight = Value; }
    std::uint32_t FontColor() const { return FFontColor; }
    void SetFontColor(std::uint32_t Value);
    std::uint32_t FontSelectColor() const { return FFontSelectColor; }
    void SetFontSelectColor(std::uint32_t Value);
    const QColor& FontQColor() const { return FFontQColor; }
    const QColor& FontSelectQColor() const { return FFontSelectQColor; }
    std::uint32_t ScrollSliderColorNormal() const { return FScrollSliderColorNormal; }
    std::uint32_t ScrollSliderColorEnter() const { return FScrollSliderColorEnter; }
    std::uint32_t ScrollSliderColorDown() const { return FScrollSliderColorDown; }
    TNV_ScrollSlider_State ScrollSliderState() const { return FScrollSliderState; }
    bool IsXMLLoaded() const { return FIsXMLLoaded; }
    std::uint32_t Color() const { return FColor; }
    void SetColor(std::uint32_t Value);
    void SetOnCellMouseDown(TNV_CellMouseDownEvent Value) { FOnCellMouseDown = std::move(Value); }
    // Metrics of the control's current font, kept while the font stays.
    const QFontMetrics& TextMetrics() const { return FMetrics; }
    int RepaintCount() const { return FRepaintCount; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    int StripWidth() const { return FScrollWidth + FScrollMargins.left() + FScrollMargins.right(); }
    int TrackHeight() const;
    void SetSliderState(TNV_ScrollSlider_State state);
    void RouteMouse(int Msg, int X, int Y, TShiftState Shift);
    void RenderTo(QImage& image);

    int FMouseEnterIndex = -1;
    int FRowCount = 0;
    std::int32_t FScrollY = 0;
    std::int32_t FScrollYPos = 0;
    QMargins FMeMargins;
    QMargins FCellMargins;
    QMargins FScrollMargins;
    std::uint32_t FFontColor = 0;
    std::uint32_t FFontSelectColor = 0;
    std::int32_t FScrollWidth = 0;
    std::int32_t FScrollMinHeight = 0;
    std::uint32_t FScrollSliderColorNormal = C_LabelSliderColorInitial;
    std::uint32_t FScrollSliderColorEnter = C_LabelSliderColorInitial;
    std::uint32_t FScrollSliderColorDown = C_LabelSliderColorInitial;
    TNV_ScrollSlider_State FScrollSliderState = nvsssNormal;
    bool FIsXMLLoaded = false;
    TCellList FCellList;
    TNV_CellMouseDownEvent FOnCellMouseDown;
    TNV_MouseDownMoveTag FScrollMouseDownMove;
    bool FIsSingleSelection = false;
    int FTextLenMax = C_TextLenMax_Default;

    std::uint32_t FColor = 0x00FFFFFF;
    QColor FFontQColor;
    QColor FFontSelectQColor;
    QFontMetrics FMetrics;
    QImage FBuffer;
    bool FBufferDirty = true;
    int FRepaintCount = 0;
};
