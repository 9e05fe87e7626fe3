// Pictures loaded from files once per process and shared: every grid cell
// holds the same two star pictures, so one decoded copy serves them all.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace NV_PictureCache {
// The picture of the file, or a null image (which measures 0 by 0) when it cannot be loaded.
// Where the screens' pixel ratio is above 1 and a sharper copy "name@2x.png" lies beside
// the file, that copy is loaded instead, carrying its ratio: it measures as the plain one.
// A changed file (size or time) is read again.
QImage Load(const QString& fileName);
// The same for a given device pixel ratio.
QImage Load(const QString& fileName, qreal devicePixelRatio);
// The highest device pixel ratio of the screens, which pictures are loaded for.
qreal PictureRatio();
// The size a picture takes in layout: its pixels divided by its device pixel ratio.
QSize LogicalSize(const QImage& image);
void Clear();
} // namespace NV_PictureCache
