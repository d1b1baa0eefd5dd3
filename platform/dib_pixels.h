// The client area as a 32-bit device-independent bitmap, the form GDI puts on screen.
#pragma once

#include <cstdint>
#include <vector>

#include "draw/pane_changes.h"
#include "draw/surface.h"
#include "platform/dib_masks.h"

// The client area as the user sees it (black, the visible panes in stacking order),
// kClientWidth x kClientHeight COLORREF pixels (platform/dib_masks.h), top row first.
// Each pixel is written once.
void ComposeDibFrame(std::vector<std::uint32_t>& frame);

// The part of that picture inside `region` (clipped to the client area), written into a
// frame that already holds the rest of it.
void ComposeDibRegion(std::vector<std::uint32_t>& frame, Rect region);

// The window's frame, kept from one present to the next so that only what changed is
// composed again. Panes keep their places (draw/panes.h), so a pane's own rectangle is
// all its new pixels can touch.
class DibFrame {
public:
    // Brings the frame up to the panes: the whole client area at first and after a pane
    // was shown or hidden, else the rectangle of each visible pane with new pixels.
    // False when the screen would not change, and nothing was done.
    bool Update();
    const std::uint32_t* Pixels() const { return frame.data(); }

private:
    std::vector<std::uint32_t> frame;
    PaneChanges shown;
};
