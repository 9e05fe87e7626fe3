// Resolving platform colours, with a fixed table standing in for the system colours.
#include "controls/NV_Color.h"

#include <array>

namespace NV_Color {

namespace {
// The classic desktop palette in the platform form (0x00BBGGRR), index by index.
// Fixed values keep the look the same on every desktop theme.
constexpr std::array<std::uint32_t, 31> kSystemColors = {
    0x00C8C8C8, // 0 scroll bar
    0x00000000, // 1 background
    0x00D1B499, // 2 active caption
    0x00DBCDBF, // 3 inactive caption
    0x00F0F0F0, // 4 menu
    0x00FFFFFF, // 5 window
    0x00646464, // 6 window frame
    0x00000000, // 7 menu text
    0x00000000, // 8 window text
    0x00000000, // 9 caption text
    0x00B4B4B4, // 10 active border
    0x00FCF7F4, // 11 inactive border
    0x00ABABAB, // 12 application workspace
    0x00D77800, // 13 highlight
    0x00FFFFFF, // 14 highlight text
    0x00F0F0F0, // 15 button face
    0x00A0A0A0, // 16 button shadow
    0x006D6D6D, // 17 grey text
    0x00000000, // 18 button text
    0x00000000, // 19 inactive caption text
    0x00FFFFFF, // 20 button highlight
    0x00696969, // 21 3-D dark shadow
    0x00E3E3E3, // 22 3-D light
    0x00000000, // 23 info text
    0x00E1FFFF, // 24 info background
    0x00B5B5B5, // 25 (unused slot)
    0x00CC6600, // 26 hot light
    0x00EAD1B9, // 27 gradient active caption
    0x00F2E4D7, // 28 gradient inactive caption
    0x00FF9933, // 29 menu highlight
    0x00F0F0F0, // 30 menu bar
};
} // namespace

std::uint32_t SystemColor(int index)
{
    if (index < 0 || index >= static_cast<int>(kSystemColors.size()))
        return 0;
    return kSystemColors[static_cast<std::size_t>(index)];
}

std::uint32_t ResolvePlatformColor(std::uint32_t color)
{
    if ((color & 0xFF000000u) == 0xFF000000u)
        return SystemColor(static_cast<int>(color & 0xFFu));
    return color;
}

QColor FromPlatform(std::uint32_t color)
{
    const std::uint32_t value = ResolvePlatformColor(color);
    return QColor(static_cast<int>(value & 0xFFu), static_cast<int>((value >> 8) & 0xFFu),
                  static_cast<int>((value >> 16) & 0xFFu), 255);
}

QColor FromArgb(std::uint32_t color)
{
    return QColor::fromRgba(static_cast<QRgb>(color));
}

} // namespace NV_Color
