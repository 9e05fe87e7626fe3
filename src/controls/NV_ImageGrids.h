// The thumbnail grid: one cell per clip, scrolled by whole rows with a thin
// slider, multiple selection, and events that report cell and slider activity.
#pragma once

#include "controls/NV_CellList.h"
#include "controls/NV_Color.h"
#include "controls/NV_GridControl.h"
#include "controls/NV_GridTypes.h"
#include "controls/NV_ImageGrids_Item_ThumbnailXing.h"

#include <QFont>
#include <QImage>
#include <QMargins>
#include <QPen>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

using TNV_ImageGrids_Item_MouseEvent = std::function<bool(class TNV_ImageGrids* Sender, const QRect& Cell_Rect,
                                                          int Index, int Msg, int X, int Y, TShiftState Shift)>;
// Scroll_Y comes in as the current first row; what the handler leaves in it is applied.
using TNV_ImageGrids_Item_ScrollEvent =
    std::function<bool(class TNV_ImageGrids* Sender, std::int32_t& Scroll_Y, int Msg, int X, int Y, TShiftState Shift)>;

inline const QString C_XML_Node_ImageGrid = QStringLiteral("ImageGrid");
inline const QString C_XML_Node_ThumbnailXing = QStringLiteral("ThumbnailXing");
constexpr std::int32_t C_Default_CellType = nvgtThumbnailXing;
constexpr std::int32_t C_Default_CellWidth = 180;
constexpr std::int32_t C_Default_CellHeight = 140;
constexpr std::int32_t C_Default_ScrollWidth = 5;
constexpr std::int32_t C_Default_ScrollMinHeight = 10;
constexpr std::uint32_t C_Default_ScrollSliderColor = 0xFF000011;
constexpr std::uint32_t C_Default_MouseSelectRectColor = 0x66B50000;
constexpr std::uint32_t C_Default_MouseSelectRectBorderColor = 0xFFB50000;
// Drawn over the grid area of a disabled grid (ARGB white at alpha 150).
constexpr std::uint32_t C_GridDisabledVeilColor = 0x96FFFFFF;
// The text and colour (ARGB) of an empty grid.
inline const QString C_GridEmptyText = QStringLiteral("无相关素材");
constexpr std::uint32_t C_GridEmptyTextColor = 0xFFAFAFAF;
constexpr qreal C_GridEmptyTextPointSize = 18;
// Travel in pixels on either axis before a press becomes a rubber-band drag.
constexpr int C_BandStartDistance = 4;

class TNV_ImageGrids : public TNV_GridControl, public TNV_CellList<TNV_ImageGrids_Item_Base>
{
    Q_OBJECT

public:
    explicit TNV_ImageGrids(QWidget* AOwner = nullptr);
    ~TNV_ImageGrids() override;

    bool LoadFromXML(const QString& FileName);

    // Cells
    TNV_ImageGrids_Item_ThumbnailXing* AddCell();
    void AppendCell(std::unique_ptr<TNV_ImageGrids_Item_Base> item);
    void ClearCells();
    TNV_ImageGrids_Item_ThumbnailXing* ItemThumbXing(int Index) const;
    TNV_ImageGrids_Item_ThumbnailXing* XMLThumbnailXing() const { return FXMLThumbnailXing.get(); }

    // Layout
    QRect ClientRect() const;
    int ColCount() const;
    int RowCount(bool IsWhole) const;
    int GridTotalRowCount() const;
    int ScrollRowCount() const;
    int BeginRowIndex() const { return FSlider.ScrollY(); }
    QPoint CellPoint(int Index) const;
    int CellIndexOfPoint(const QPoint& Pt) const;
    QRect CellDrawRect(int Index) const;

    // Pointer handling of the cells: click, Ctrl and Shift selection, the rubber band.
    bool DoMouseEvent_Grid(int Msg, int X, int Y, TShiftState Shift) override;
    // Up, Down and Ctrl+A.
    bool DoKeyEvent_Grid(int Msg, int& Key, TShiftState Shift) override;

    // Renders into an image the caller keeps (sized for the control at its pixel ratio).
    void RenderTo(QImage& image) override;

    TNV_CellType CellType() const { return FCellType; }
    void SetCellType(TNV_CellType Value) { FCellType = Value; }
    std::int32_t CellWidth() const { return FCellWidth; }
    void SetCellWidth(std::int32_t Value) { FCellWidth = Value; }
    std::int32_t CellHeight() const { return FCellHeight; }
    void SetCellHeight(std::int32_t Value) { FCellHeight = Value; }
    const QMargins& CellMargins() const { return FCellMargins; }
    void SetCellMargins(const QMargins& Value) { FCellMargins = Value; }
    const QMargins& MeMargins() const { return FMeMargins; }
    void SetMeMargins(const QMargins& Value) { FMeMargins = Value; }
    void SetScrollSliderColors(std::uint32_t Normal, std::uint32_t Enter, std::uint32_t Down)
    {
        FSlider.SetColors(Normal, Enter, Down);
    }
    std::uint32_t MouseSelectRectColor() const { return FMouseSelectRectColor; }
    std::uint32_t MouseSelectRectBorderColor() const { return FMouseSelectRectBorderColor; }
    void SetMouseSelectRectColors(std::uint32_t Fill, std::uint32_t Border);
    bool IsXMLLoaded() const { return FIsXMLLoaded; }
    TNV_MouseDownMoveTag& GridMouseDownMove() { return FGridMouseDownMove; }
    const TNV_MouseDownMoveTag& ScrollMouseDownMove() const { return FSlider.Drag(); }
    const QString& HintText() const { return FHintText; }

    void SetOnImageGrids_Item_MouseEvent(TNV_ImageGrids_Item_MouseEvent Value);
    void SetOnImageGrids_Item_ScrollEvent(TNV_ImageGrids_Item_ScrollEvent Value);

    // Cells whose thumbnails are decoded now; the rest keep only their JPEG bytes.
    int DecodedThumbnailCount() const { return static_cast<int>(FDecodedIndexes.size()); }

protected:
    TNV_ScrollGeometry SliderGeometry() const override;
    // Reports the slider's messages to the owner, who may move the first row.
    void SliderMessage(int Msg, int X, int Y, TShiftState Shift) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    int CellSizeW() const { return FCellMargins.left() + FCellWidth + FCellMargins.right(); }
    int CellSizeH() const { return FCellMargins.top() + FCellHeight + FCellMargins.bottom(); }
    QRect GridArea() const;
    // The cells of the rows in view, [first, end); false when none is in view.
    bool VisibleIndexRange(int* first, int* end) const;
    int PressedCellIndex(const QPoint& pt, bool* onThumbnail) const;
    void ApplyBand(const QRect& band, bool deselectPass, TShiftState shift);
    void Do_ItemMouseEvent(int Msg, int X, int Y, TShiftState Shift);
    void UpdateTooltip(int X, int Y);
    void PaintCells(QPainter& painter, qreal devicePixelRatio);
    void KeepThumbnailsNear(int firstIndex, int endIndex, qreal devicePixelRatio);
    void ForgetDecoded();
    void PrefetchStep();
    // Decodes the thumbnails side by side on helper threads started and joined
    // within the call (from a paint or an idle step); no pool outlives it.
    void DecodeInParallel(const std::vector<std::pair<TNV_ImageGrids_Item_ThumbnailXing*, QSize>>& jobs);

    TNV_CellType FCellType = nvgtNone;
    std::int32_t FCellWidth = 0;
    std::int32_t FCellHeight = 0;
    QMargins FCellMargins;
    QMargins FMeMargins;
    std::uint32_t FMouseSelectRectColor = C_Default_MouseSelectRectColor;
    std::uint32_t FMouseSelectRectBorderColor = C_Default_MouseSelectRectBorderColor;
    bool FIsXMLLoaded = false;
    std::unique_ptr<TNV_ImageGrids_Item_ThumbnailXing> FXMLThumbnailXing;
    TNV_MouseDownMoveTag FGridMouseDownMove;
    TNV_ImageGrids_Item_MouseEvent FOnImageGrids_Item_MouseEvent;
    TNV_ImageGrids_Item_ScrollEvent FOnImageGrids_Item_ScrollEvent;

    QString FHintText;
    // Cells with decoded thumbnails, dropped again once their rows are far from the view.
    std::vector<int> FDecodedIndexes;
    // Idle decoding of the screens next to the last painted view.
    QTimer FPrefetchTimer;
    int FPrefetchBegin = 0;
    int FPrefetchEnd = 0;
    QSize FPrefetchSize;
    QPen FBandPen;
    QFont FEmptyTextFont;
};
