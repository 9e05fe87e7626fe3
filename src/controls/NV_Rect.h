// Rectangles given as left, top, right, bottom with the right and bottom edges
// outside the rectangle, as the layout arithmetic of the controls counts them.
#pragma once

#include <QRect>

inline QRect RectLTRB(int left, int top, int right, int bottom)
{
    return QRect(left, top, right - left, bottom - top);
}
inline int RectRight(const QRect& r)
{
    return r.x() + r.width();
}
inline int RectBottom(const QRect& r)
{
    return r.y() + r.height();
}
// The rectangle spanned by two corners in any order.
inline QRect RectFromCorners(const QPoint& a, const QPoint& b)
{
    return RectLTRB(qMin(a.x(), b.x()), qMin(a.y(), b.y()), qMax(a.x(), b.x()), qMax(a.y(), b.y()));
}
