// The label grid: short texts laid out left to right in wrapping rows, clicked
// to select (single or multiple), scrolled by rows with a thin slider.
#pragma once

#include "controls/NV_CellList.h"
#include "controls/NV_GridControl.h"
#include "controls/NV_GridTypes.h"
#include "controls/NV_LabelGrid_Item.h"

#include <QColor>
#include <QFontMetrics>
#include <QImage>
#include <QMargins>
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

class TNV_LabelGrid : public TNV_GridControl, public TNV_CellList<TNV_LabelGrid_Item>
{
    Q_OBJECT

public:
    explicit TNV_LabelGrid(QWidget* AOwner = nullptr);
    ~TNV_LabelGrid() override;

    bool LoadFromXML(const QString& FileName);
    TNV_LabelGrid_Item* AddCell();
    void ClearCells() { FCellList.clear(); }
    // Lays out every label; call after changing the list, the texts, the font or the size.
    bool Calc_CellRect();

    int SelectIndex() const { return FirstSelectedIndex(); }
    int FindStartIndexOfRow(int nRow) const;
    QRect GetClientRect() const;

    int RowH() const;
    int RowDisplayCount() const;
    int RowCount() const { return FRowCount; }
    int ScrollRowCount() const;

    // Hover and click selection of the labels.
    bool DoMouseEvent_Grid(int Msg, int X, int Y, TShiftState Shift) override;

    int MouseEnterIndex() const { return FMouseEnterIndex; }
    bool IsSingleSelection() const { return FIsSingleSelection; }
    void SetIsSingleSelection(bool Value) { FIsSingleSelection = Value; }
    int TextLenMax() const { return FTextLenMax; }
    void SetTextLenMax(int Value) { FTextLenMax = Value; }
    const QMargins& MeMargins() const { return FMeMargins; }
    void SetMeMargins(const QMargins& Value) { FMeMargins = Value; }
    const QMargins& CellMargins() const { return FCellMargins; }
    void SetCellMargins(const QMargins& Value) { FCellMargins = Value; }
    std::uint32_t FontColor() const { return FFontColor; }
    void SetFontColor(std::uint32_t Value);
    std::uint32_t FontSelectColor() const { return FFontSelectColor; }
    void SetFontSelectColor(std::uint32_t Value);
    const QColor& FontQColor() const { return FFontQColor; }
    const QColor& FontSelectQColor() const { return FFontSelectQColor; }
    bool IsXMLLoaded() const { return FIsXMLLoaded; }
    void SetOnCellMouseDown(TNV_CellMouseDownEvent Value) { FOnCellMouseDown = std::move(Value); }
    // Metrics of the control's current font, kept while the font stays.
    const QFontMetrics& TextMetrics() const { return FMetrics; }

protected:
    TNV_ScrollGeometry SliderGeometry() const override;
    void RenderTo(QImage& image) override;
    void changeEvent(QEvent* event) override;
    // The second press of a double-click toggles nothing.
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int FMouseEnterIndex = -1;
    int FRowCount = 0;
    QMargins FMeMargins;
    QMargins FCellMargins;
    std::uint32_t FFontColor = 0;
    std::uint32_t FFontSelectColor = 0;
    bool FIsXMLLoaded = false;
    TNV_CellMouseDownEvent FOnCellMouseDown;
    bool FIsSingleSelection = false;
    int FTextLenMax = C_TextLenMax_Default;

    QColor FFontQColor;
    QColor FFontSelectQColor;
    QFontMetrics FMetrics;
};
