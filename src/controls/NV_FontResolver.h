// Font families the look names, mapped onto what the machine has installed.
#pragma once

#include <QFont>
#include <QString>

// The family the windows and the grid's empty text are designed for.
inline constexpr char16_t C_FontFamily_Default[] = u"微软雅黑";

namespace NV_FontResolver {
// Registers a CJK sans substitute for the default family once, when it is missing.
void InstallSubstitutes();
// A font of the family at a size in points (fractions allowed).
QFont PointFont(const QString& family, qreal pointSize, int style = 0);
// A font of the family at a size in pixels.
QFont PixelFont(const QString& family, int pixelSize, int style = 0);
// Style bits of the drawing helpers: 1 bold, 2 italic, 4 underline, 8 strike-out.
void ApplyStyle(QFont& font, int style);
} // namespace NV_FontResolver
