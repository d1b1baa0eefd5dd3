#include "platform/dib_pixels.h"

#include <algorithm>

#include "draw/panes.h"

void ComposeDibFrame(std::vector<std::uint32_t>& frame) {
    frame.assign(static_cast<std::size_t>(kClientWidth) * kClientHeight, 0);
    for (int i = 0; i < kPaneCount; ++i) {
        const Pane& p = *PaneByStackIndex(i);
        if (!p.visible) continue;
        // Clipped to the client area, as the pane's window would be.
        const std::int32_t x0 = std::max(p.left, 0), x1 = std::min(p.left + p.width, kClientWidth);
        const std::int32_t y0 = std::max(p.top, 0), y1 = std::min(p.top + p.height, kClientHeight);
        for (std::int32_t y = y0; y < y1; ++y) {
            const COLORREF* in = p.Row(y - p.top) + (x0 - p.left);
            std::uint32_t* out = frame.data() + static_cast<std::size_t>(y) * kClientWidth + x0;
            for (std::int32_t x = x0; x < x1; ++x) *out++ = DibPixel(*in++);
        }
    }
}
