// Which selection hint to show: the main window picks it, the hint shows it.
#pragma once

#include <cstdint>

enum TNoSelectedMode : std::uint8_t { nsmNone = 0, nsmNoSelect = 1, nsmMax100 = 2, nsmMaxOpen10 = 3 };
