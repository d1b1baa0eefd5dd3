// The stage thumbnail cell's background and its highlights.
#include "tools/art/thumbnail.h"

#include <algorithm>

// HighlightMask XORs against these colours to reach its wanted frame colour, so cells must be
// painted from this same function.
Rgb ThumbnailColour(int x, int y) {
    const int edge = std::min({x, y, kThumbWidth - 1 - x, kThumbHeight - 1 - y});
    if (edge == 0) return {16, 19, 30};
    if (edge == 1) return {70, 80, 110};
    return kBlack;
}

// Coordinates passed to ThumbnailColour stay cell-relative.
void DrawThumbnailCell(Surface& s, int left, int top) {
    for (int y = 0; y < kThumbHeight; ++y)
        for (int x = 0; x < kThumbWidth; ++x) Put(s, left + x, top + y, ThumbnailColour(x, y));
}
