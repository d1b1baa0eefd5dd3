// The channel masks of the window's 32-bit frame: the game's own pixel order.
#pragma once

#include <cstdint>

// A frame pixel is a COLORREF as the game draws it, 0x00BBGGRR (bytes red, green, blue,
// unused). The window hands these masks to GDI with BI_BITFIELDS, so no pixel is
// converted on its way to the screen. Apart from draw/surface.h, whose COLORREF
// windows.h defines as well.
constexpr std::uint32_t kDibRedMask = 0x000000FFu;
constexpr std::uint32_t kDibGreenMask = 0x0000FF00u;
constexpr std::uint32_t kDibBlueMask = 0x00FF0000u;
