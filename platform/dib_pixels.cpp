// The client area composed as one 32-bit frame: each row cut where a visible pane
// begins or ends, each piece copied from the topmost pane over it or filled black.
#include "platform/dib_pixels.h"

#include <algorithm>
#include <cstring>

#include "draw/panes.h"

void ComposeDibFrame(std::vector<std::uint32_t>& frame) {
    frame.resize(static_cast<std::size_t>(kClientWidth) * kClientHeight);
    const Pane* panes[kPaneCount];
    for (int i = 0; i < kPaneCount; ++i) panes[i] = PaneByStackIndex(i);
    for (std::int32_t y = 0; y < kClientHeight; ++y) {
        // The panes over this row (topmost first), clipped to the client area.
        struct Span {
            const Pane* pane;
            std::int32_t x0, x1;
        } spans[kPaneCount];
        int count = 0;
        std::int32_t cuts[2 * kPaneCount + 2] = {0, kClientWidth};
        int cutCount = 2;
        for (int i = kPaneCount - 1; i >= 0; --i) {
            const Pane& p = *panes[i];
            if (!p.visible || y < p.top || y >= p.top + p.height) continue;
            const std::int32_t x0 = std::max(p.left, 0), x1 = std::min(p.left + p.width, kClientWidth);
            if (x0 >= x1) continue;
            spans[count++] = {&p, x0, x1};
            cuts[cutCount++] = x0;
            cuts[cutCount++] = x1;
        }
        std::sort(cuts, cuts + cutCount);
        std::uint32_t* row = frame.data() + static_cast<std::size_t>(y) * kClientWidth;
        for (int c = 0; c + 1 < cutCount; ++c) {
            const std::int32_t a = cuts[c], b = cuts[c + 1];
            if (a >= b) continue;
            const Span* top = nullptr;
            for (int s = 0; s < count && !top; ++s)
                if (spans[s].x0 <= a && b <= spans[s].x1) top = &spans[s];
            const std::size_t bytes = static_cast<std::size_t>(b - a) * sizeof(std::uint32_t);
            if (top)
                std::memcpy(row + a, top->pane->Row(y - top->pane->top) + (a - top->pane->left), bytes);
            else
                std::memset(row + a, 0, bytes);
        }
    }
}
