// Sample data for the gallery: thumbnails as JPEG bytes, clip names, tag texts.
#pragma once

#include <QByteArray>
#include <QStringList>

namespace GallerySamples {
// A 256 x 192 slide-like picture with a title, as JPEG bytes.
QByteArray ThumbnailJpeg(int index);
QString ClipName(int index);
QStringList Tags();
} // namespace GallerySamples
