// Geometry, look loading and painting of the thumbnail-and-stars cell.
#include "controls/NV_ImageGrids_Item_ThumbnailXing.h"

#include "common/PathJoin.h"
#include "common/ProgramFolder.h"
#include "controls/NV_Color.h"
#include "controls/NV_GdiPlus_Function.h"
#include "controls/NV_LookXml.h"
#include "controls/NV_PictureCache.h"
#include "controls/NV_Rect.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

#include <array>

namespace {
// Folder under the program folder that the look's picture file names are relative to.
const QString C_Res_PathName = QStringLiteral("Res");
} // namespace

// The base constructor copies the base look, then this copies the thumbnail and star part, which
// the base constructor cannot reach.
TNV_ImageGrids_Item_ThumbnailXing::TNV_ImageGrids_Item_ThumbnailXing(TNV_ImageGrids* Parent_Obj,
                                                                     const TNV_ImageGrids_Item_Base* CopyFrom)
    : TNV_ImageGrids_Item_Base(Parent_Obj, CopyFrom)
{
    CopyOwnXMLFrom(CopyFrom);
}

void TNV_ImageGrids_Item_ThumbnailXing::CopyXMLFrom(const TNV_ImageGrids_Item_Base* source)
{
    TNV_ImageGrids_Item_Base::CopyXMLFrom(source);
    CopyOwnXMLFrom(source);
}

void TNV_ImageGrids_Item_ThumbnailXing::CopyOwnXMLFrom(const TNV_ImageGrids_Item_Base* source)
{
    // A source of another type contributes only its base look, already copied by the caller.
    const auto* from = dynamic_cast<const TNV_ImageGrids_Item_ThumbnailXing*>(source);
    if (from == nullptr)
        return;
    // The template already holds the pictures of these files; sharing them saves
    // reading the same two files again for every one of many thousand cells.
    if (from->FXingFileNameSelected != FXingFileNameSelected) {
        // The picture is copied together with its name only when the name differs, so a cell that
        // already has the same star keeps its image.
        FXingFileNameSelected = from->FXingFileNameSelected;
        FXingImageSelected = from->FXingImageSelected;
        FHasXingImageSelected = from->FHasXingImageSelected;
    }
    if (from->FXingFileName != FXingFileName) {
        FXingFileName = from->FXingFileName;
        FXingImage = from->FXingImage;
        FHasXingImage = from->FHasXingImage;
    }
    // The remaining look fields are always copied. The star level, thumbnail picture and JPEG
    // bytes are never copied.
    FThumbnailDefaultFileName = from->FThumbnailDefaultFileName;
    FXingLineSpacing = from->FXingLineSpacing;
    FThumbnailBorderColor = from->FThumbnailBorderColor;
    FThumbnailBorderWidth = from->FThumbnailBorderWidth;
    FThumbnailMargins = from->FThumbnailMargins;
    FXingMargins = from->FXingMargins;
}

void TNV_ImageGrids_Item_ThumbnailXing::SetXingFileName(const QString& value)
{
    // An unchanged name returns early and skips the reload.
    if (value == FXingFileName)
        return;
    FXingFileName = value;
    FXingImage = NV_PictureCache::Load(value);
    // The flag is set whatever NV_PictureCache::Load returns.
    FHasXingImage = true;
}

void TNV_ImageGrids_Item_ThumbnailXing::SetXingFileNameSelected(const QString& value)
{
    if (value == FXingFileNameSelected)
        return;
    FXingFileNameSelected = value;
    FXingImageSelected = NV_PictureCache::Load(value);
    FHasXingImageSelected = true;
}

void TNV_ImageGrids_Item_ThumbnailXing::SetXingLevel(std::int32_t value)
{
    // Clamped to 0..C_XingCount, so -3 stores 0 and any value above the count stores the count.
    if (value != FXingLevel)
        FXingLevel = qBound(0, value, C_XingCount);
}

const QImage& TNV_ImageGrids_Item_ThumbnailXing::ThumbnailImage() const
{
    // An explicitly set image takes precedence over the image decoded from JPEG bytes.
    return FThumbnailImage.isNull() ? FDecoded : FThumbnailImage;
}

void TNV_ImageGrids_Item_ThumbnailXing::SetThumbnailImage(const QImage& value)
{
    FThumbnailImage = value;
}

void TNV_ImageGrids_Item_ThumbnailXing::SetThumbnailJpeg(const QByteArray& value)
{
    FThumbnailJpeg = value;
    // New bytes discard the old decoded image and failure flag, so the next DecodeThumbnail starts
    // fresh.
    FDecoded = QImage();
    FDecodeFailed = false;
}

void TNV_ImageGrids_Item_ThumbnailXing::DecodeThumbnail(const QSize& deviceSize)
{
    // With no bytes, the previous decoded image stays as it is.
    if (FThumbnailJpeg.isEmpty())
        return;
    QBuffer buffer;
    buffer.setData(FThumbnailJpeg);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    // A picture at least twice the drawn size is decoded at 1/2, 1/4 or 1/8 scale, which the
    // decoder does almost for free; anything finer is left to the painter's scaling, which
    // is cheaper than resampling here.
    const QSize full = reader.size();
    // If the reader cannot report a size, or the target is not positive, the picture is decoded at
    // full size.
    if (full.isValid() && deviceSize.width() > 0 && deviceSize.height() > 0) {
        int scale = 1;
        // Example: 1600x1200 into 180x140. 800x600, 400x300 and 200x150 all still cover the
        // target, so scale reaches 8. A 300x200 picture stops at 1, because 150 is less than 180.
        while (scale < 8 && full.width() / (scale * 2) >= deviceSize.width() &&
               full.height() / (scale * 2) >= deviceSize.height())
            scale *= 2;
        if (scale > 1)
            reader.setScaledSize(QSize((full.width() + scale - 1) / scale, (full.height() + scale - 1) / scale));
    }
    FDecoded = reader.read();
    // A failed read leaves a null image and records the failure.
    FDecodeFailed = FDecoded.isNull();
}

QRect TNV_ImageGrids_Item_ThumbnailXing::GetXingRect(const QRect& Cell_Rect, bool IsXingROnly) const
{
    const int left = Cell_Rect.left();
    const int right = RectRight(Cell_Rect);
    const int bottom = RectBottom(Cell_Rect);
    // Without star pictures the strip is an empty line along the bottom edge, so the thumbnail can
    // reach down to that edge.
    if (!HasXingImages())
        return RectLTRB(left, bottom, right, bottom);
    // A sharper copy of the star for a high pixel ratio takes the room of the plain one.
    const QSize star = NV_PictureCache::LogicalSize(FXingImage);
    // The strip is one star high plus the top and bottom XingMargins, measured up from the bottom.
    // With bottom 139, margins 4 and 6 and a 16-pixel star, top = 139-6-16-4 = 113 and bottom =
    // 133.
    QRect r = RectLTRB(left + FXingMargins.left(), bottom - FXingMargins.bottom() - star.height() - FXingMargins.top(),
                       right - FXingMargins.right(), bottom - FXingMargins.bottom());
    // Narrows the strip to the row of stars and centres it; a row 88 wide in a strip 170 wide
    // moves left by (170-88)/2 = 41.
    if (IsXingROnly) {
        const int rowW = C_XingCount * star.width() + (C_XingCount - 1) * FXingLineSpacing;
        r.moveLeft(r.left() + (r.width() - rowW) / 2);
        r.setWidth(rowW);
    }
    return r;
}

QRect TNV_ImageGrids_Item_ThumbnailXing::GetThumbRect(const QRect& Cell_Rect, bool IsBorder) const
{
    // The thumbnail ends above the star strip, so the strip is computed first.
    const QRect x = GetXingRect(Cell_Rect, false);
    int left = Cell_Rect.left() + FThumbnailMargins.left();
    int top = Cell_Rect.top() + FThumbnailMargins.top();
    const int right = RectRight(Cell_Rect) - FThumbnailMargins.right();
    const int bottom = x.top() - FThumbnailMargins.bottom();
    // Only left and top move in by the border width, so the picture starts inside the frame.
    if (!IsBorder) {
        left += FThumbnailBorderWidth;
        top += FThumbnailBorderWidth;
    }
    return RectLTRB(left, top, right, bottom);
}

void TNV_ImageGrids_Item_ThumbnailXing::PaintFrame(QPainter& Graphics, const QRect& Frame) const
{
    const bool selected = Selected();
    const QColor color = NV_Color::FromPlatform(selected ? CellSelectedBorderLineColor() : FThumbnailBorderColor);
    // A selected cell uses the selected line colour and a frame one pixel wider; a width of 0 or
    // less draws no frame.
    const int w = FThumbnailBorderWidth + (selected ? 1 : 0);
    if (w <= 0)
        return;
    // A pen of width w centred on each edge line; filled bands need no pen object per cell.
    const int l = Frame.left() - w / 2;
    const int t = Frame.top() - w / 2;
    const int r = RectRight(Frame) - w / 2;
    const int b = RectBottom(Frame) - w / 2;
    // Four filled bands (top, bottom, left and right), each w thick, spanning r-l+w so the corners
    // join.
    Graphics.fillRect(QRect(l, t, r - l + w, w), color);
    Graphics.fillRect(QRect(l, b, r - l + w, w), color);
    Graphics.fillRect(QRect(l, t, w, b - t + w), color);
    Graphics.fillRect(QRect(r, t, w, b - t + w), color);
}

void TNV_ImageGrids_Item_ThumbnailXing::Paint(QPainter& Graphics, const QRect& Cell_Rect)
{
    const QRect cr = GetCellClientRect(Cell_Rect);
    const QRect xr = GetXingRect(cr, false);
    if (HasXingImages()) {
        // Anchored at the horizontal middle of the strip and one star height above its bottom.
        const QPointF anchor(xr.left() + xr.width() / 2,
                             RectBottom(xr) - NV_PictureCache::LogicalSize(FXingImage).height());
        std::array<const QImage*, C_XingCount> stars{};
        for (int i = 0; i < C_XingCount; ++i)
            stars[static_cast<std::size_t>(i)] = i < FXingLevel ? &FXingImageSelected : &FXingImage;
        TNV_GdiPlus_Function::DrawImageList(&Graphics, stars, anchor, QRectF(), FXingLineSpacing, -1000, true, false);
    }
    const QImage& picture = ThumbnailImage();
    if (!picture.isNull()) {
        // The smoothing hint is saved and restored, so scaling this picture into the thumbnail
        // rectangle does not change the painter for later cells.
        const bool smooth = Graphics.testRenderHint(QPainter::SmoothPixmapTransform);
        Graphics.setRenderHint(QPainter::SmoothPixmapTransform, true);
        Graphics.drawImage(GetThumbRect(Cell_Rect, false), picture);
        Graphics.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    }
    // Drawn last, over the edge of the picture, using the outer (border) rectangle.
    PaintFrame(Graphics, GetThumbRect(Cell_Rect, true));
}

bool TNV_ImageGrids_Item_ThumbnailXing::LoadFromXML(const TNV_LookXmlNode* Node)
{
    // An already loaded look is kept as it is.
    if (IsXMLLoaded())
        return true;
    // The base load rejects a null node, so dereferencing Node below cannot fail on null. Its
    // colours and margins are set before the name check that follows.
    if (!TNV_ImageGrids_Item_Base::LoadFromXML(Node))
        return false;
    // This name comparison is case-sensitive.
    if (Node->Name != QLatin1String("ThumbnailXing"))
        return false;
    const QString selectedName = Node->AttributeText(QStringLiteral("XingFileNameSelected"));
    const QString emptyName = Node->AttributeText(QStringLiteral("XingFileName"));
    const QString defaultName = Node->AttributeText(QStringLiteral("ThumbnailDefaultFileName"));
    FXingLineSpacing = Node->ReadInteger(QStringLiteral("XingLineSpacing"), C_Default_XingLineSpacing);
    FThumbnailBorderColor = NV_Color::ResolvePlatformColor(
        Node->ReadColor(QStringLiteral("ThumbnailBorderColor"), C_Default_ThumbnailBorderColor));
    FThumbnailBorderWidth = Node->ReadInteger(QStringLiteral("ThumbnailBorderWidth"), C_Default_ThumbnailBorderWidth);
    const QString res = JoinPath(ProgramFolder::Path(), C_Res_PathName);
    // All three file names are taken relative to the Res folder; the star setters reload a picture
    // only when its name changes.
    SetThumbnailDefaultFileName(JoinPath(res, defaultName));
    SetXingFileNameSelected(JoinPath(res, selectedName));
    SetXingFileName(JoinPath(res, emptyName));
    FThumbnailMargins = Node->ReadMargins(QStringLiteral("ThumbnailMargins"));
    FXingMargins = Node->ReadMargins(QStringLiteral("XingMargins"));
    return true;
}

bool TNV_ImageGrids_Item_ThumbnailXing::DoMouseEvent_Cell(const QRect& Cell_Rect, int Index, int Msg, int X, int Y,
                                                          TShiftState Shift)
{
    // Uses the base hit test unchanged: the point tested against the whole cell.
    return TNV_ImageGrids_Item_Base::DoMouseEvent_Cell(Cell_Rect, Index, Msg, X, Y, Shift);
}
