// The client area as a 32-bit device-independent bitmap, the form GDI puts on screen.
#pragma once

#include <cstdint>
#include <vector>

#include "draw/surface.h"
#include "platform/dib_masks.h"

// The client area as the user sees it (black, the visible panes in stacking order),
// kClientWidth x kClientHeight COLORREF pixels (platform/dib_masks.h), top row first.
// Each pixel is written once.
void ComposeDibFrame(std::vector<std::uint32_t>& frame);
