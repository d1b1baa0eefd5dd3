// The client area composed as one 32-bit frame: the rows fall into bands that the same
// panes cover; each band's rows are cut where a visible pane begins or ends, and each
// piece is copied from the topmost pane over it or filled black.
#include "platform/dib_pixels.h"

#include <algorithm>
#include <cstring>

#include "draw/panes.h"

namespace {

// A piece of a row: [x0, x1) from `pane`, or black when it is null.
struct Piece {
    const Pane* pane;
    std::int32_t x0, x1;
};
constexpr int kMaxCuts = 2 * kPaneCount + 2;

bool Covers(const Pane& p, std::int32_t y) { return p.visible && y >= p.top && y < p.top + p.height; }

// The pieces of row y, which hold for every row down to the returned end of its band.
std::int32_t CutRow(std::int32_t y, Piece* pieces, int& count) {
    std::int32_t cuts[kMaxCuts] = {0, kClientWidth};
    int cutCount = 2;
    std::int32_t bandEnd = kClientHeight;
    for (int i = 0; i < kPaneCount; ++i) {
        const Pane& p = *PaneByStackIndex(i);
        if (!p.visible) continue;
        if (p.top > y) bandEnd = std::min(bandEnd, p.top);
        if (p.top + p.height > y) bandEnd = std::min(bandEnd, p.top + p.height);
        if (!Covers(p, y)) continue;
        cuts[cutCount++] = std::clamp(p.left, 0, kClientWidth);
        cuts[cutCount++] = std::clamp(p.left + p.width, 0, kClientWidth);
    }
    for (int i = 1; i < cutCount; ++i)  // a handful of numbers: insertion sort
        for (int j = i; j > 0 && cuts[j - 1] > cuts[j]; --j) std::swap(cuts[j - 1], cuts[j]);
    count = 0;
    for (int c = 0; c + 1 < cutCount; ++c) {
        const std::int32_t a = cuts[c], b = cuts[c + 1];
        if (a >= b) continue;
        const Pane* top = nullptr;
        for (int i = kPaneCount - 1; i >= 0 && !top; --i) {
            const Pane& p = *PaneByStackIndex(i);
            if (Covers(p, y) && p.left <= a && b <= p.left + p.width) top = &p;
        }
        pieces[count++] = {top, a, b};
    }
    return bandEnd;
}

}  // namespace

void ComposeDibFrame(std::vector<std::uint32_t>& frame) {
    frame.resize(static_cast<std::size_t>(kClientWidth) * kClientHeight);
    Piece pieces[kMaxCuts];
    int count = 0;
    std::int32_t bandEnd = 0;
    for (std::int32_t y = 0; y < kClientHeight; ++y) {
        if (y == bandEnd) bandEnd = CutRow(y, pieces, count);
        std::uint32_t* row = frame.data() + static_cast<std::size_t>(y) * kClientWidth;
        for (int i = 0; i < count; ++i) {
            const Piece& piece = pieces[i];
            const std::size_t bytes = static_cast<std::size_t>(piece.x1 - piece.x0) * sizeof(std::uint32_t);
            if (piece.pane)
                std::memcpy(row + piece.x0, piece.pane->Row(y - piece.pane->top) + (piece.x0 - piece.pane->left),
                            bytes);
            else  // the narrow gaps between the panes: no call for a few pixels
                for (std::int32_t x = piece.x0; x < piece.x1; ++x) row[x] = 0;
        }
    }
}
