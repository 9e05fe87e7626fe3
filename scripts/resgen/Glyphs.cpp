// Glyphs: one small drawing per pictogram; all share the 24-unit grid so sizes and weights stay consistent.
#include "Glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <numbers>

namespace {

using P = QPointF;

// Fills use the pen's colour, so solid parts take the same ink as the strokes; the brush stays
// empty, so outlines drawn with drawRect or Polygon are not filled.
void FillPath(QPainter& p, const QPainterPath& path)
{
    p.fillPath(path, p.pen().color());
}

void FillRound(QPainter& p, const QRectF& r, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    FillPath(p, path);
}

void Dot(QPainter& p, const P& centre, qreal radius)
{
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    FillPath(p, path);
}

void Polyline(QPainter& p, std::initializer_list<P> points)
{
    p.drawPolyline(QPolygonF(QList<P>(points)));
}

void Polygon(QPainter& p, std::initializer_list<P> points)
{
    p.drawPolygon(QPolygonF(QList<P>(points)));
}

void FillPolygon(QPainter& p, std::initializer_list<P> points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<P>(points)));
    path.closeSubpath();
    FillPath(p, path);
}

// Builds ten points 36 degrees apart, starting straight up at -π/2 and alternating between the
// outer and inner radius, so the even points are the five tips.
QPainterPath StarPath(const P& centre, qreal outer, qreal inner)
{
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        const qreal radius = (i % 2 == 0) ? outer : inner;
        const qreal angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        star << P(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
    }
    QPainterPath path;
    path.addPolygon(star);
    path.closeSubpath();
    return path;
}

// An open box (sides and floor, no lid) shared by the export and import glyphs, whose arrows
// differ only in direction.
void Tray(QPainter& p)
{
    Polyline(p, {P(4, 14), P(4, 20), P(20, 20), P(20, 14)});
}

void DrawClose(QPainter& p)
{
    // A hairline diagonal spreads over two pixels and fades; a little more weight keeps the cross as dark as
    // the straight glyphs beside it.
    QPen pen = p.pen();
    // The pen width is in grid units after the scale in DrawGlyph, so multiplying it keeps the 1.4
    // ratio at every size.
    pen.setWidthF(pen.widthF() * 1.4);
    p.setPen(pen);
    p.drawLine(P(5.25, 5.25), P(18.75, 18.75));
    p.drawLine(P(18.75, 5.25), P(5.25, 18.75));
}

// The title-bar glyphs are shown at 16 px (2/3 of the grid): their straight edges sit on multiples of 1.5 units
// plus 0.75, which are pixel centres there, so 1-pixel lines stay crisp.
void DrawRestore(QPainter& p)
{
    // The front window is a full 9-unit square; the back window is an open polyline that stops at
    // the front window's edges, so it reads as lying behind it.
    p.drawRect(QRectF(5.25, 9.75, 9, 9));
    Polyline(p, {P(9.75, 9.75), P(9.75, 5.25), P(18.75, 5.25), P(18.75, 14.25), P(14.25, 14.25)});
}

void DrawResize(QPainter& p)
{
    // The usual corner grip: a triangle of dots pointing at the corner it drags, each dot two pixels square.
    const qreal r = 1.5;
    // Six dots in rows of three, two and one, all at the bottom-right.
    for (const P& c : {P(19.5, 19.5), P(15, 19.5), P(10.5, 19.5), P(19.5, 15), P(15, 15), P(19.5, 10.5)})
        Dot(p, c, r);
}

void DrawTag(QPainter& p)
{
    // A pentagon whose square end sits at the top-right, with a dot for the hole.
    Polygon(p, {P(11.5, 3), P(21, 3), P(21, 12.5), P(12, 21.5), P(2.5, 12)});
    Dot(p, P(16.5, 7.5), 1.7);
}

void DrawOpen(QPainter& p)
{
    // The back of the folder and its tab are an open line, and the front flap is a slanted closed
    // shape over it.
    Polyline(p, {P(3, 19), P(3, 5), P(9, 5), P(11, 7.5), P(18, 7.5), P(18, 10.5)});
    Polygon(p, {P(3, 19), P(6.5, 10.5), P(22, 10.5), P(18.5, 19)});
}

void DrawExport(QPainter& p)
{
    Tray(p);
    p.drawLine(P(12, 16), P(12, 3.5));
    Polyline(p, {P(7, 8.5), P(12, 3.5), P(17, 8.5)});
}

void DrawImport(QPainter& p)
{
    Tray(p);
    // The same stem as export, but drawn downward, with the arrowhead at the bottom touching the
    // tray.
    p.drawLine(P(12, 3.5), P(12, 16));
    Polyline(p, {P(7, 11), P(12, 16), P(17, 11)});
}

void DrawClassify(QPainter& p)
{
    p.drawRoundedRect(QRectF(3.5, 3.5, 7, 7), 1.5, 1.5);
    p.drawEllipse(P(17, 7), 3.5, 3.5);
    p.drawRoundedRect(QRectF(3.5, 13.5, 7, 7), 1.5, 1.5);
    p.drawRoundedRect(QRectF(13.5, 13.5, 7, 7), 1.5, 1.5);
}

void DrawRemove(QPainter& p)
{
    // Lid, handle, a body that narrows from 12 to 10 units, and two slats.
    p.drawLine(P(3.5, 6), P(20.5, 6));
    Polyline(p, {P(9, 6), P(9, 3), P(15, 3), P(15, 6)});
    Polyline(p, {P(6, 6), P(7, 21), P(17, 21), P(18, 6)});
    p.drawLine(P(10, 10), P(10, 17));
    p.drawLine(P(14, 10), P(14, 17));
}

void DrawRescan(QPainter& p)
{
    // Qt measures angles counter-clockwise from three o'clock, so the arc runs from 60° round to
    // 350°. On the ring of centre 12,12 and radius 7.5, it ends near (19.4, 13.3), just below the
    // arrowhead that points up into the gap.
    const QRectF ring(4.5, 4.5, 15, 15);
    QPainterPath arc;
    arc.arcMoveTo(ring, 60);
    arc.arcTo(ring, 60, 290);
    p.drawPath(arc);
    FillPolygon(p, {P(16, 11.5), P(23, 11.5), P(19.5, 6.5)});
}

void DrawTemplate(QPainter& p)
{
    // A card outline with a filled header band, a picture block and two text lines.
    p.drawRoundedRect(QRectF(3, 4, 18, 16), 1.5, 1.5);
    FillRound(p, QRectF(3, 4, 18, 4.5), 1.5);
    FillRound(p, QRectF(6, 11, 5, 6), 0.8);
    p.drawLine(P(13.5, 12), P(18, 12));
    p.drawLine(P(13.5, 16), P(18, 16));
}

void DrawDiagram(QPainter& p)
{
    p.drawRoundedRect(QRectF(8.5, 3, 7, 5), 1, 1);
    p.drawRoundedRect(QRectF(3, 16, 7, 5), 1, 1);
    p.drawRoundedRect(QRectF(14, 16, 7, 5), 1, 1);
    p.drawLine(P(12, 8), P(12, 12));
    // A bracket from the stem's foot to the two lower boxes.
    Polyline(p, {P(6.5, 16), P(6.5, 12), P(17.5, 12), P(17.5, 16)});
}

void DrawChart(QPainter& p)
{
    Polyline(p, {P(4, 3.5), P(4, 20), P(20.5, 20)});
    // Three bars rising left to right, all ending at y 17.5 above the axis.
    FillRound(p, QRectF(7.5, 13, 3, 4.5), 0.6);
    FillRound(p, QRectF(12, 9, 3, 8.5), 0.6);
    FillRound(p, QRectF(16.5, 5, 3, 12.5), 0.6);
}

void DrawGantt(QPainter& p)
{
    p.drawLine(P(3.5, 3), P(3.5, 21));
    FillRound(p, QRectF(6.5, 4.5, 8, 3.5), 1.2);
    FillRound(p, QRectF(10.5, 10.25, 10, 3.5), 1.2);
    FillRound(p, QRectF(8, 16, 8, 3.5), 1.2);
}

void DrawPresentation(QPainter& p)
{
    p.drawRoundedRect(QRectF(3, 3.5, 18, 12.5), 1.5, 1.5);
    p.drawLine(P(12, 16), P(12, 18.5));
    Polyline(p, {P(8, 21.5), P(12, 18.5), P(16, 21.5)});
    // A play triangle inside a screen on a stand.
    FillPolygon(p, {P(10, 6.5), P(10, 13), P(15.5, 9.75)});
}

void DrawInbox(QPainter& p)
{
    Polygon(p, {P(3, 13), P(6.5, 4.5), P(17.5, 4.5), P(21, 13), P(21, 19.5), P(3, 19.5)});
    // The inner line dips between x 8 and 16 to form the tray's well.
    Polyline(p, {P(3, 13), P(8, 13), P(9.5, 15.5), P(14.5, 15.5), P(16, 13), P(21, 13)});
}

void DrawAbout(QPainter& p)
{
    // The dot and stem make an "i" inside the circle.
    p.drawEllipse(P(12, 12), 9, 9);
    Dot(p, P(12, 7.7), 1.4);
    p.drawLine(P(12, 11), P(12, 17));
}

void DrawHelp(QPainter& p)
{
    p.drawEllipse(P(12, 12), 9, 9);
    QPainterPath hook;
    hook.arcMoveTo(QRectF(9, 6.2, 6, 6), 165);
    // A negative sweep runs clockwise: from 165° through the top to 290° at about (13, 12), then
    // the line drops to the stem.
    hook.arcTo(QRectF(9, 6.2, 6, 6), 165, -235);
    hook.lineTo(12, 13);
    hook.lineTo(12, 14.2);
    p.drawPath(hook);
    Dot(p, P(12, 17.2), 1.35);
}

} // namespace

// save and restore leave the caller's transform, pen and brush as they were. The pen width is
// divided by the scale so it stays strokePx layout pixels wide; in a 16-pixel box the scale is
// 2/3, so a 1.0 stroke becomes 1.5 grid units.
void DrawGlyph(QPainter& painter, Glyph glyph, const QRectF& box, QRgb ink, qreal strokePx)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.topLeft());
    const qreal scale = box.width() / 24.0;
    painter.scale(scale, box.height() / 24.0);
    painter.setPen(QPen(QColor::fromRgba(ink), strokePx / scale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    QPainter& p = painter;
    switch (glyph) {
    case Glyph::Close:
        DrawClose(p);
        break;
    case Glyph::Restore:
        DrawRestore(p);
        break;
    case Glyph::Minimize:
        p.drawLine(P(5.25, 12.75), P(18.75, 12.75));
        break;
    case Glyph::Maximize:
        p.drawRect(QRectF(5.25, 5.25, 13.5, 13.5));
        break;
    case Glyph::Resize:
        DrawResize(p);
        break;
    case Glyph::Tag:
        DrawTag(p);
        break;
    case Glyph::Open:
        DrawOpen(p);
        break;
    case Glyph::Export:
        DrawExport(p);
        break;
    case Glyph::Classify:
        DrawClassify(p);
        break;
    case Glyph::Remove:
        DrawRemove(p);
        break;
    case Glyph::Rescan:
        DrawRescan(p);
        break;
    case Glyph::Template:
        DrawTemplate(p);
        break;
    case Glyph::Diagram:
        DrawDiagram(p);
        break;
    case Glyph::Chart:
        DrawChart(p);
        break;
    case Glyph::Gantt:
        DrawGantt(p);
        break;
    case Glyph::Presentation:
        DrawPresentation(p);
        break;
    case Glyph::Inbox:
        DrawInbox(p);
        break;
    case Glyph::Import:
        DrawImport(p);
        break;
    case Glyph::About:
        DrawAbout(p);
        break;
    case Glyph::Help:
        DrawHelp(p);
        break;
    case Glyph::Star:
        // The filled star is larger than the outline. In the star button's 40-pixel box, the
        // outline's 2.2-pixel stroke is about 1.3 units, so its outer edge lands near radius 10.9,
        // close to the filled star's 11.
        FillPath(p, StarPath(P(12, 12.8), 11, 5.2));
        break;
    case Glyph::StarOutline:
        p.drawPath(StarPath(P(12, 12.8), 10.2, 4.8));
        break;
    }
    painter.restore();
}
