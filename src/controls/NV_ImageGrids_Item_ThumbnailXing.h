// The thumbnail-and-stars cell: a framed thumbnail over a row of five stars.
// The thumbnail may be held as JPEG bytes and decoded only while near the view.
#pragma once

#include "controls/NV_ImageGrids_Item_Base.h"

#include <QByteArray>
#include <QImage>

constexpr std::int32_t C_Default_XingLineSpacing = 3;
constexpr std::uint32_t C_Default_ThumbnailBorderColor = 0xFF000011;
constexpr std::int32_t C_Default_ThumbnailBorderWidth = 1;
constexpr std::int32_t C_XingCount = 5;

class TNV_ImageGrids_Item_ThumbnailXing : public TNV_ImageGrids_Item_Base
{
public:
    TNV_ImageGrids_Item_ThumbnailXing(TNV_ImageGrids* Parent_Obj, const TNV_ImageGrids_Item_Base* CopyFrom);

    void Paint(QPainter& Graphics, const QRect& Cell_Rect) override;
    bool LoadFromXML(const TNV_LookXmlNode* Node) override;
    bool DoMouseEvent_Cell(const QRect& Cell_Rect, int Index, int Msg, int X, int Y, TShiftState Shift) override;
    void CopyXMLFrom(const TNV_ImageGrids_Item_Base* source) override;

    // The star row's area; with IsXingROnly only the five stars themselves.
    QRect GetXingRect(const QRect& Cell_Rect, bool IsXingROnly) const;
    // The framed thumbnail; without IsBorder the picture area inside the frame.
    QRect GetThumbRect(const QRect& Cell_Rect, bool IsBorder) const;

    // The picture shown: the one given, else the decoded JPEG bytes (null when neither).
    const QImage& ThumbnailImage() const;
    void SetThumbnailImage(const QImage& value);
    // Compressed thumbnail; the grid decodes it when its row comes near the view.
    const QByteArray& ThumbnailJpeg() const { return FThumbnailJpeg; }
    void SetThumbnailJpeg(const QByteArray& value);
    bool NeedsDecode() const
    {
        return FThumbnailImage.isNull() && FDecoded.isNull() && !FDecodeFailed && !FThumbnailJpeg.isEmpty();
    }
    // Decodes the JPEG bytes at the given device size (empty: the picture's own size).
    void DecodeThumbnail(const QSize& deviceSize);
    void DropDecodedThumbnail() { FDecoded = QImage(); }
    bool IsThumbnailDecoded() const { return !FDecoded.isNull(); }

    const QString& ThumbnailDefaultFileName() const { return FThumbnailDefaultFileName; }
    void SetThumbnailDefaultFileName(const QString& value) { FThumbnailDefaultFileName = value; }
    const QString& XingFileName() const { return FXingFileName; }
    void SetXingFileName(const QString& value);
    const QImage& XingImage() const { return FXingImage; }
    const QString& XingFileNameSelected() const { return FXingFileNameSelected; }
    void SetXingFileNameSelected(const QString& value);
    const QImage& XingImageSelected() const { return FXingImageSelected; }
    const QMargins& ThumbnailMargins() const { return FThumbnailMargins; }
    void SetThumbnailMargins(const QMargins& value) { FThumbnailMargins = value; }
    const QMargins& XingMargins() const { return FXingMargins; }
    void SetXingMargins(const QMargins& value) { FXingMargins = value; }
    std::int32_t XingLineSpacing() const { return FXingLineSpacing; }
    void SetXingLineSpacing(std::int32_t value) { FXingLineSpacing = value; }
    std::uint32_t ThumbnailBorderColor() const { return FThumbnailBorderColor; }
    void SetThumbnailBorderColor(std::uint32_t value) { FThumbnailBorderColor = value; }
    std::int32_t ThumbnailBorderWidth() const { return FThumbnailBorderWidth; }
    void SetThumbnailBorderWidth(std::int32_t value) { FThumbnailBorderWidth = value; }
    std::int32_t XingLevel() const { return FXingLevel; }
    void SetXingLevel(std::int32_t value);

private:
    void CopyOwnXMLFrom(const TNV_ImageGrids_Item_Base* source);
    // Loaded star pictures are "present"; a missing file still counts, measuring 0 by 0.
    bool HasXingImages() const { return FHasXingImage && FHasXingImageSelected; }
    void PaintFrame(QPainter& Graphics, const QRect& Frame) const;

    QString FThumbnailDefaultFileName;
    QImage FThumbnailImage;
    QByteArray FThumbnailJpeg;
    QImage FDecoded;
    bool FDecodeFailed = false; // bytes that are no picture are not tried again
    QString FXingFileNameSelected;
    QImage FXingImageSelected;
    bool FHasXingImageSelected = false;
    QString FXingFileName;
    QImage FXingImage;
    bool FHasXingImage = false;
    QMargins FThumbnailMargins;
    QMargins FXingMargins;
    std::int32_t FXingLineSpacing = C_Default_XingLineSpacing;
    std::uint32_t FThumbnailBorderColor = C_Default_ThumbnailBorderColor;
    std::int32_t FThumbnailBorderWidth = C_Default_ThumbnailBorderWidth;
    std::int32_t FXingLevel = 0;
};
