// Palette: the colours every generated picture is drawn from, named by role.
#pragma once

#include <QRgb>

namespace Palette {
// The window frame and accent colour, and the button/link colour a shade away from it.
constexpr QRgb Frame = 0xFFEA4F1B;
constexpr QRgb Accent = 0xFFE94E17;
// Pressed: the accent darkened so a press reads as a press on both white and grey.
constexpr QRgb AccentPressed = 0xFFC23E0F;
// A pale wash of the accent behind pressed glyph-only buttons.
constexpr QRgb AccentWash = 0xFFFCE6DD;
// Resting and unavailable greys.
constexpr QRgb Idle = 0xFFAFAFAF;
constexpr QRgb Unavailable = 0xFFDADADA;
constexpr QRgb OnTile = 0xFFFFFFFF;
// Placeholder thumbnail tones.
constexpr QRgb Canvas = 0xFFF3F3F3;
constexpr QRgb Hairline = 0xFFCAD2D5;
constexpr QRgb Placeholder = 0xFFD5D9DB;
} // namespace Palette
