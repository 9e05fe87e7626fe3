// Colour values of the look file and the controls: the platform form 0x00BBGGRR
// (top byte 0xFF names a system colour) and the ARGB form 0xAARRGGBB.
#pragma once

#include <QColor>
#include <cstdint>

namespace NV_Color {

// A system colour by its index, in the platform form; unknown indexes give black.
std::uint32_t SystemColor(int index);
// Turns a system-colour reference into its current value; other values stay.
std::uint32_t ResolvePlatformColor(std::uint32_t color);
// The opaque colour a platform value draws with (resolved, red and blue swapped).
QColor FromPlatform(std::uint32_t color);
// An ARGB value drawn as it is, alpha included.
QColor FromArgb(std::uint32_t color);

constexpr std::uint32_t C_SysColor_ScrollBar = 0xFF000000; // system colour 0
constexpr std::uint32_t C_SysColor_GrayText = 0xFF000011;  // system colour 17

} // namespace NV_Color
