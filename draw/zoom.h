// Whole-number zoom of the 639 x 390 client area: how large a window a screen gets, how
// the picture sits in the pixels a window really has, and which game pixel lies under
// a point of it. No window system here: the platforms ask and apply.
#pragma once

#include <cstdint>

constexpr std::int32_t kMaxZoom = 8;

// The window's outer corner on the screen, unscaled: a window zoomed by z opens at z times it.
constexpr std::int32_t kWindowLeft = 196;
constexpr std::int32_t kWindowTop = 117;

// The largest whole z whose 639 z x 390 z window fits in four fifths of the usable
// area in both directions, at least 1 (capped at kMaxZoom): 1366 x 768 gives 1,
// 1920 x 1080 and 2560 x 1440 give 2, 3840 x 2160 gives 4.
std::int32_t ZoomForScreen(std::int32_t usableWidth, std::int32_t usableHeight);

// The zoom a window shown at `zoom` on a screen of `fromDpi` takes on a screen of
// `toDpi` (a move to another monitor): the same size to the eye, rounded to a whole
// zoom, 1..kMaxZoom. A DPI of 0 or less is unknown: the zoom stays.
std::int32_t ZoomForDpi(std::int32_t zoom, std::int32_t fromDpi, std::int32_t toDpi);

// The client area drawn at `scale` output pixels per game pixel with its top-left
// corner at (left, top) of the output.
struct ZoomPlacement {
    std::int32_t scale = 1;
    std::int32_t left = 0;
    std::int32_t top = 0;
};

// The largest whole scale at which the client area fits in an output of this many
// pixels (at least 1), centred on whole pixels; an output too small for even one is
// drawn from its top-left corner and clipped.
ZoomPlacement PlaceClientArea(std::int32_t outputWidth, std::int32_t outputHeight);

// One coordinate of a pointer position back to the game's: `windowCoordinate` counts
// the window's own units, of which it is `windowSize` across, while its output has
// `outputSize` pixels (more where the desktop scales windows). The result is the game
// pixel whose scaled square holds the point (rounded down, also left of or above the
// picture), in the axis of `offset` (ZoomPlacement's left or top).
std::int32_t GameCoordinate(std::int32_t windowCoordinate, std::int32_t windowSize, std::int32_t outputSize,
                            std::int32_t offset, std::int32_t scale);
