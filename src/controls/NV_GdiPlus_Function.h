// Drawing helpers over QPainter: a picture into a rectangle, a row or column
// of pictures, and one line of text drawn or measured against a point or rectangle.
#pragma once

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <span>

class QPainter;

// Alignment of text against its layout point or rectangle.
enum TNV_StringAlignment { nvsaNear = 0, nvsaCenter = 1, nvsaFar = 2 };

class TNV_GdiPlus_Function
{
public:
    static bool DrawImage(QPainter* Graphics, const QImage& Image, const QRectF& Rt, bool IsZoomIn, bool IsCenter);
    static bool DrawImage(QPainter* Graphics, const QString& FileName, const QRectF& Rt, bool IsZoomIn, bool IsCenter);
    // An offset of -1000 or less means no advance along that axis.
    static bool DrawImageList(QPainter* Graphics, const QList<QImage>& ImageList, const QPointF& Pt,
                              const QRectF& ImgRect, qreal OffsetX, qreal OffsetY, bool IsCenterX, bool IsCenterY);
    // The same over borrowed pictures, so a painter of many cells builds no list per cell.
    static bool DrawImageList(QPainter* Graphics, std::span<const QImage* const> ImageList, const QPointF& Pt,
                              const QRectF& ImgRect, qreal OffsetX, qreal OffsetY, bool IsCenterX, bool IsCenterY);
    static bool DrawImageList(QPainter* Graphics, const QStringList& ImageList, const QPointF& Pt,
                              const QRectF& ImgRect, qreal OffsetX, qreal OffsetY, bool IsCenterX, bool IsCenterY);
    // FontSize in points; Color ARGB; Style bits 1 bold, 2 italic, 4 underline, 8 strike-out.
    static bool DrawLine_Text(QPainter* Graphics, const QPointF& Pt, const QString& S, int Alignment, int LineAlignment,
                              qreal FontSize, std::uint32_t Color, int Style, const QString& FamilyName);
    static bool DrawLine_Text(QPainter* Graphics, const QRectF& Rt, const QString& S, int Alignment, int LineAlignment,
                              qreal FontSize, std::uint32_t Color, int Style, const QString& FamilyName);
    static bool DrawLine_Try_Text(QPainter* Graphics, const QPointF& Pt, const QString& S, QRectF* LayoutRect,
                                  int Alignment, int LineAlignment, qreal FontSize, int Style,
                                  const QString& FamilyName);

    // The bounding box of S laid out against Pt with the two alignments.
    static QRectF TextBoxAtPoint(const QFont& font, const QPointF& Pt, const QString& S, int Alignment,
                                 int LineAlignment);
};
