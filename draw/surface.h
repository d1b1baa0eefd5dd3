// Drawing surfaces: 32-bit COLORREF rasters combined by rectangle copies.
#pragma once

#include <cstdint>
#include <vector>

using COLORREF = std::uint32_t;  // 0x00BBGGRR, red in the low byte

constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;

enum CopyMode : std::int32_t { SRCCOPY, SRCINVERT, SRCPAINT };

// (left, top, right, bottom), right and bottom exclusive.
struct Rect {
    std::int32_t left, top, right, bottom;
};

struct Surface {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<COLORREF> pixels;  // row-major, top row first, top byte always 0
    CopyMode copyMode = SRCCOPY;
    // Bumped by every change of pixels or size, so a presenter can skip
    // surfaces that did not change since it last looked.
    std::uint64_t version = 0;

    COLORREF* Row(std::int32_t y) { return pixels.data() + static_cast<std::size_t>(y) * width; }
    const COLORREF* Row(std::int32_t y) const { return pixels.data() + static_cast<std::size_t>(y) * width; }
};

Surface CreateSurface(std::int32_t width, std::int32_t height);
void SetCopyMode(Surface& surface, CopyMode mode);
void CopyRegion(Surface& destination, Rect destinationRect, const Surface& source, Rect sourceRect);
void FillBox(Surface& surface, Rect rect, COLORREF colour);
COLORREF ReadPixel(const Surface& surface, std::int32_t x, std::int32_t y);
void WritePixel(Surface& surface, std::int32_t x, std::int32_t y, COLORREF colour);
