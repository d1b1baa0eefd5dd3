// The client area as a 32-bit device-independent bitmap, the form GDI puts on screen.
#pragma once

#include <cstdint>
#include <vector>

#include "draw/surface.h"

// A COLORREF is 0x00BBGGRR; a 32-bit DIB pixel read as one little-endian value is
// 0x00RRGGBB (bytes blue, green, red, unused). Red and blue trade places.
constexpr std::uint32_t DibPixel(COLORREF c) { return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu); }

// The client area as the user sees it (black, the visible panes in stacking order),
// kClientWidth x kClientHeight DIB pixels, top row first.
void ComposeDibFrame(std::vector<std::uint32_t>& frame);
