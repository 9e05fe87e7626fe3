// Pictures loaded from files once per process and shared: every grid cell
// holds the same two star pictures, so one decoded copy serves them all.
#pragma once

#include <QImage>
#include <QString>

namespace NV_PictureCache {
// The picture of the file, or a null image (which measures 0 by 0) when it cannot be loaded.
// A changed file (size or time) is read again.
QImage Load(const QString& fileName);
void Clear();
} // namespace NV_PictureCache
