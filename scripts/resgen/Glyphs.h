// Glyphs: the line-art pictograms of the buttons, drawn in one ink on a 24-unit design grid.
#pragma once

#include <QRectF>
#include <QRgb>

class QPainter;

enum class Glyph {
    Close,
    Restore,
    Minimize,
    Maximize,
    Resize,
    Tag,
    Open,
    Export,
    Classify,
    Remove,
    Rescan,
    Template,
    Diagram,
    Chart,
    Gantt,
    Presentation,
    Inbox,
    Import,
    About,
    Help,
    Star,
    StarOutline,
};

// Draws the glyph scaled into box; strokes are strokePx pixels of the picture's layout size wide whatever
// the scale (so twice as many device pixels on a picture of pixel ratio 2).
void DrawGlyph(QPainter& painter, Glyph glyph, const QRectF& box, QRgb ink, qreal strokePx);
