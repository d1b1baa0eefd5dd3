// The client area composed as one 32-bit frame: the rows fall into bands that the same
// panes cover; each band's rows are cut where a visible pane begins or ends, and each
// piece is copied from the topmost pane over it or filled black. A frame kept between
// presents takes again only the panes that changed.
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

// The pieces of row y between x0 and x1, which hold for every row down to the returned
// end of its band.
std::int32_t CutRow(std::int32_t y, std::int32_t x0, std::int32_t x1, Piece* pieces, int& count) {
    std::int32_t cuts[kMaxCuts] = {x0, x1};
    int cutCount = 2;
    std::int32_t bandEnd = kClientHeight;
    for (int i = 0; i < kPaneCount; ++i) {
        const Pane& p = *PaneByStackIndex(i);
        if (!p.visible) continue;
        if (p.top > y) bandEnd = std::min(bandEnd, p.top);
        if (p.top + p.height > y) bandEnd = std::min(bandEnd, p.top + p.height);
        if (!Covers(p, y)) continue;
        cuts[cutCount++] = std::clamp(p.left, x0, x1);
        cuts[cutCount++] = std::clamp(p.left + p.width, x0, x1);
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

// Rows y0..y1 of a band whose one piece is the whole row: the rows lie end to end in the
// frame, and in a pane as wide as the client area, so the band is one copy.
void CopyWholeRows(std::uint32_t* frame, const Piece& piece, std::int32_t y0, std::int32_t y1) {
    std::uint32_t* out = frame + static_cast<std::size_t>(y0) * kClientWidth;
    const std::size_t pixels = static_cast<std::size_t>(y1 - y0) * kClientWidth;
    if (piece.pane)
        std::memcpy(out, piece.pane->Row(y0 - piece.pane->top) - piece.pane->left, pixels * sizeof(std::uint32_t));
    else
        std::fill_n(out, pixels, 0u);
}

}  // namespace

void ComposeDibRegion(std::vector<std::uint32_t>& frame, Rect region) {
    frame.resize(static_cast<std::size_t>(kClientWidth) * kClientHeight);
    const std::int32_t x0 = std::max(region.left, 0), x1 = std::min(region.right, kClientWidth);
    const std::int32_t y0 = std::max(region.top, 0), y1 = std::min(region.bottom, kClientHeight);
    if (x0 >= x1 || y0 >= y1) return;
    Piece pieces[kMaxCuts];
    int count = 0;
    for (std::int32_t y = y0; y < y1;) {
        const std::int32_t bandEnd = std::min(CutRow(y, x0, x1, pieces, count), y1);
        if (count == 1 && x0 == 0 && x1 == kClientWidth &&
            (!pieces[0].pane || (pieces[0].pane->left == 0 && pieces[0].pane->width == kClientWidth))) {
            CopyWholeRows(frame.data(), pieces[0], y, bandEnd);
            y = bandEnd;
            continue;
        }
        for (; y < bandEnd; ++y) {
            std::uint32_t* row = frame.data() + static_cast<std::size_t>(y) * kClientWidth;
            for (int i = 0; i < count; ++i) {
                const Piece& piece = pieces[i];
                const std::size_t n = static_cast<std::size_t>(piece.x1 - piece.x0);
                if (piece.pane)
                    std::memcpy(row + piece.x0, piece.pane->Row(y - piece.pane->top) + (piece.x0 - piece.pane->left),
                                n * sizeof(std::uint32_t));
                else
                    std::fill_n(row + piece.x0, n, 0u);
            }
        }
    }
}

void ComposeDibFrame(std::vector<std::uint32_t>& frame) {
    ComposeDibRegion(frame, Rect{0, 0, kClientWidth, kClientHeight});
}

bool DibFrame::Update() {
    if (!shown.ScreenChanged()) return false;
    bool whole = frame.empty();
    for (int i = 0; i < kPaneCount && !whole; ++i) whole = shown.VisibilityChanged(i);
    if (whole) {
        ComposeDibFrame(frame);
    } else {
        for (int i = 0; i < kPaneCount; ++i) {
            const Pane& p = *PaneByStackIndex(i);
            if (p.visible && shown.PixelsChanged(i))
                ComposeDibRegion(frame, Rect{p.left, p.top, p.left + p.width, p.top + p.height});
        }
    }
    shown.MarkShown();
    return true;
}
