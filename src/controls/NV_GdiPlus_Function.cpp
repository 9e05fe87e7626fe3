// The drawing helpers; each reports false and draws nothing when it cannot draw.
#include "controls/NV_GdiPlus_Function.h"

#include "controls/NV_Color.h"
#include "controls/NV_FontResolver.h"
#include "controls/NV_PictureCache.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>

#include <vector>

namespace {
// An offset at or below this value leaves the pen where it is on that axis, so OffsetY =
// kNoAdvance lays the pictures out as a row and OffsetX = kNoAdvance as a column.
constexpr qreal kNoAdvance = -1000;

Qt::Alignment ToQtAlignment(int alignment, int lineAlignment)
{
    Qt::Alignment flags;
    // Any value other than nvsaCenter or nvsaFar, including out-of-range ones, falls to left and
    // top.
    flags |= alignment == nvsaCenter ? Qt::AlignHCenter : alignment == nvsaFar ? Qt::AlignRight : Qt::AlignLeft;
    flags |= lineAlignment == nvsaCenter ? Qt::AlignVCenter : lineAlignment == nvsaFar ? Qt::AlignBottom : Qt::AlignTop;
    return flags;
}

// Pictures drawn at another pixel ratio than they were made for are resampled, not
// repeated pixel by pixel (which looks blocky at a ratio of 2); the painter's own
// setting comes back afterwards.
class SmoothScaling
{
public:
    // The painter's current setting is read before smooth scaling is forced, so the destructor can
    // put it back when the guard leaves scope.
    explicit SmoothScaling(QPainter& painter)
        : FPainter(painter), FWasSmooth(painter.testRenderHint(QPainter::SmoothPixmapTransform))
    {
        FPainter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    }
    ~SmoothScaling() { FPainter.setRenderHint(QPainter::SmoothPixmapTransform, FWasSmooth); }
    SmoothScaling(const SmoothScaling&) = delete;
    SmoothScaling& operator=(const SmoothScaling&) = delete;

private:
    QPainter& FPainter;
    bool FWasSmooth;
};

// Gives the start of a span of the given size so that the anchor sits at its start, middle or end:
// anchor 100, size 40 gives 100 near, 80 centre, 60 far.
qreal Place(qreal anchor, qreal size, int alignment)
{
    if (alignment == nvsaCenter)
        return anchor - size / 2;
    if (alignment == nvsaFar)
        return anchor - size;
    return anchor;
}
} // namespace

bool TNV_GdiPlus_Function::DrawImage(QPainter* Graphics, const QImage& Image, const QRectF& Rt, bool IsZoomIn,
                                     bool IsCenter)
{
    if (Graphics == nullptr || !Graphics->isActive())
        return false;
    // The image's pixel size divided by its device pixel ratio: a 200x100 picture with a ratio of
    // 2 takes 100x50 layout pixels.
    const QSizeF own = Image.deviceIndependentSize();
    const qreal w = IsZoomIn ? Rt.width() : own.width();
    const qreal h = IsZoomIn ? Rt.height() : own.height();
    QPointF at = Rt.topLeft();
    // Centring uses the drawn size, so an unzoomed picture larger than Rt spills out evenly: Rt 80
    // wide and a picture 100 wide shift the start by -10.
    if (IsCenter)
        at += QPointF((Rt.width() - w) / 2, (Rt.height() - h) / 2);
    // A null image still reports true, because the painter was usable; only the drawing is
    // skipped.
    if (!Image.isNull()) {
        const SmoothScaling smooth(*Graphics);
        Graphics->drawImage(QRectF(at, QSizeF(w, h)), Image);
    }
    return true;
}

bool TNV_GdiPlus_Function::DrawImage(QPainter* Graphics, const QString& FileName, const QRectF& Rt, bool IsZoomIn,
                                     bool IsCenter)
{
    // A missing path, or one that is not a regular file, fails before the picture cache is asked
    // for it.
    if (!QFileInfo(FileName).isFile())
        return false;
    return DrawImage(Graphics, NV_PictureCache::Load(FileName), Rt, IsZoomIn, IsCenter);
}

bool TNV_GdiPlus_Function::DrawImageList(QPainter* Graphics, const QList<QImage>& ImageList, const QPointF& Pt,
                                         const QRectF& ImgRect, qreal OffsetX, qreal OffsetY, bool IsCenterX,
                                         bool IsCenterY)
{
    // The pointers borrow the list's elements for the length of the call, so no picture is copied.
    std::vector<const QImage*> images;
    images.reserve(static_cast<std::size_t>(ImageList.size()));
    for (const QImage& image : ImageList)
        images.push_back(&image);
    return DrawImageList(Graphics, std::span<const QImage* const>(images), Pt, ImgRect, OffsetX, OffsetY, IsCenterX,
                         IsCenterY);
}

bool TNV_GdiPlus_Function::DrawImageList(QPainter* Graphics, std::span<const QImage* const> ImageList,
                                         const QPointF& Pt, const QRectF& ImgRect, qreal OffsetX, qreal OffsetY,
                                         bool IsCenterX, bool IsCenterY)
{
    Q_UNUSED(ImgRect);
    // An empty list counts as a failure, not as a draw of nothing.
    if (Graphics == nullptr || !Graphics->isActive() || ImageList.empty())
        return false;
    // Sizes in layout pixels: a picture made for a pixel ratio of 2 takes the room of the plain one.
    qreal totalW = 0;
    qreal totalH = 0;
    for (const QImage* image : ImageList) {
        totalW += image->deviceIndependentSize().width();
        totalH += image->deviceIndependentSize().height();
    }
    // With n pictures there are n - 1 gaps. Three 20-pixel-wide pictures with OffsetX 5 span 60 +
    // 2 * 5 = 70, so centring in X starts them at Pt.x - 35.
    const qreal gaps = static_cast<qreal>(ImageList.size()) - 1;
    QPointF p = Pt;
    if (IsCenterX)
        p.setX(Pt.x() - (gaps * OffsetX + totalW) / 2);
    if (IsCenterY)
        p.setY(Pt.y() - (gaps * OffsetY + totalH) / 2);
    const SmoothScaling smooth(*Graphics);
    for (const QImage* image : ImageList) {
        const QSizeF own = image->deviceIndependentSize();
        // A null picture is not drawn, but the pen still moves by its empty size plus the offset.
        if (!image->isNull())
            Graphics->drawImage(QRectF(p, own), *image);
        if (OffsetX > kNoAdvance)
            p.rx() += own.width() + OffsetX;
        if (OffsetY > kNoAdvance)
            p.ry() += own.height() + OffsetY;
    }
    return true;
}

bool TNV_GdiPlus_Function::DrawImageList(QPainter* Graphics, const QStringList& ImageList, const QPointF& Pt,
                                         const QRectF& ImgRect, qreal OffsetX, qreal OffsetY, bool IsCenterX,
                                         bool IsCenterY)
{
    // The list owns the loaded pictures while the call runs, and the borrowing overload draws from
    // it through the QList overload.
    QList<QImage> images;
    images.reserve(ImageList.size());
    for (const QString& name : ImageList)
        images.append(NV_PictureCache::Load(name));
    return DrawImageList(Graphics, images, Pt, ImgRect, OffsetX, OffsetY, IsCenterX, IsCenterY);
}

QRectF TNV_GdiPlus_Function::TextBoxAtPoint(const QFont& font, const QPointF& Pt, const QString& S, int Alignment,
                                            int LineAlignment)
{
    const QFontMetricsF metrics(font);
    // The width is the advance of S and the height one line of the font, so the box always
    // describes a single line.
    const qreal w = metrics.horizontalAdvance(S);
    const qreal h = metrics.height();
    return QRectF(Place(Pt.x(), w, Alignment), Place(Pt.y(), h, LineAlignment), w, h);
}

bool TNV_GdiPlus_Function::DrawLine_Text(QPainter* Graphics, const QPointF& Pt, const QString& S, int Alignment,
                                         int LineAlignment, qreal FontSize, std::uint32_t Color, int Style,
                                         const QString& FamilyName)
{
    if (Graphics == nullptr || !Graphics->isActive())
        return false;
    const QFont font = NV_FontResolver::PointFont(FamilyName, FontSize, Style);
    // Saving and restoring keeps the caller's font and pen around the call.
    Graphics->save();
    Graphics->setFont(font);
    Graphics->setPen(NV_Color::FromArgb(Color));
    // Metrics of the painter's device, so the box fits the text at any pixel ratio.
    const QRectF box = TextBoxAtPoint(Graphics->font(), Pt, S, Alignment, LineAlignment);
    // The box is already placed for the requested alignment, so the text goes into it top-left on
    // one line.
    Graphics->drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, S);
    Graphics->restore();
    return true;
}

bool TNV_GdiPlus_Function::DrawLine_Text(QPainter* Graphics, const QRectF& Rt, const QString& S, int Alignment,
                                         int LineAlignment, qreal FontSize, std::uint32_t Color, int Style,
                                         const QString& FamilyName)
{
    if (Graphics == nullptr || !Graphics->isActive())
        return false;
    Graphics->save();
    Graphics->setFont(NV_FontResolver::PointFont(FamilyName, FontSize, Style));
    Graphics->setPen(NV_Color::FromArgb(Color));
    // Here the alignment applies inside Rt, and text longer than the rectangle's width wraps at
    // word boundaries.
    Graphics->drawText(Rt, static_cast<int>(ToQtAlignment(Alignment, LineAlignment) | Qt::TextWordWrap), S);
    Graphics->restore();
    return true;
}

bool TNV_GdiPlus_Function::DrawLine_Try_Text(QPainter* Graphics, const QPointF& Pt, const QString& S,
                                             QRectF* LayoutRect, int Alignment, int LineAlignment, qreal FontSize,
                                             int Style, const QString& FamilyName)
{
    // Only measures: the painter must exist but need not be active, and nothing is drawn. The box
    // is the one DrawLine_Text at a point would use for the same font arguments.
    if (Graphics == nullptr || LayoutRect == nullptr)
        return false;
    *LayoutRect =
        TextBoxAtPoint(NV_FontResolver::PointFont(FamilyName, FontSize, Style), Pt, S, Alignment, LineAlignment);
    return true;
}
