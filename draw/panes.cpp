// The three panes: their surfaces, places, visibility and stacking.
#include "draw/panes.h"

#include "draw/platform.h"

// Holds the three global panes and does everything that spans them by walking PaneByStackIndex:
// upwards to compose, so later panes cover earlier ones, and downwards to find the pane under a
// point. CreatePanes has to run first, since until then the surfaces have no pixels.
Pane ImageTitle;
Pane ImageMain;
Pane ImageBlockMenu;

Pane* PaneByStackIndex(int i) {
    switch (i) {
    case 0: return &ImageTitle;
    case 1: return &ImageMain;
    case 2: return &ImageBlockMenu;
    default: return nullptr;
    }
}

namespace {
void MakePane(Pane& pane, std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
    // Replaces only the Surface part: pixels, size, copy mode, and a version starting again at 0.
    static_cast<Surface&>(pane) = CreateSurface(width, height);
    pane.left = left;
    pane.top = top;
    pane.visible = true;
}
}  // namespace

void CreatePanes() {
    MakePane(ImageTitle, 0, 0, 639, 390);
    MakePane(ImageMain, 0, 0, 364, 390);
    MakePane(ImageBlockMenu, 380, 0, 257, 384);
}

void ShowPane(Pane& pane) {
    // Only a real change counts, so showing a visible pane again gives no reason to present.
    if (!pane.visible) ++pane.version;
    pane.visible = true;
}

void HidePane(Pane& pane) {
    if (pane.visible) ++pane.version;
    pane.visible = false;
}

void ShowGameScreen() {
    HidePane(ImageTitle);
    ShowPane(ImageMain);
    ShowPane(ImageBlockMenu);
}

void RepaintPane(Pane&) { CurrentPlatform().Present(); }

Pane* PaneAt(std::int32_t x, std::int32_t y) {
    for (int i = kPaneCount - 1; i >= 0; --i) {
        Pane* p = PaneByStackIndex(i);
        // Right and bottom edges are exclusive: ImageBlockMenu covers x 380 to 636, so x = 637
        // falls through to ImageTitle if that is visible.
        if (p->visible && x >= p->left && y >= p->top && x < p->left + p->width && y < p->top + p->height) return p;
    }
    return nullptr;
}

void ComposeClientArea(Surface& out) {
    if (out.width != kClientWidth || out.height != kClientHeight) out = CreateSurface(kClientWidth, kClientHeight);
    FillBox(out, Rect{0, 0, kClientWidth, kClientHeight}, 0);
    // CopyRegion uses the destination's mode, so the caller's is set aside and put back.
    const CopyMode saved = out.copyMode;
    SetCopyMode(out, SRCCOPY);
    for (int i = 0; i < kPaneCount; ++i) {
        const Pane* p = PaneByStackIndex(i);
        if (!p->visible) continue;
        CopyRegion(out, Rect{p->left, p->top, p->left + p->width, p->top + p->height}, *p,
                   Rect{0, 0, p->width, p->height});
    }
    SetCopyMode(out, saved);
}
