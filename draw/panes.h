// The window's three image panes and the pane operations.
#pragma once

#include "draw/surface.h"

constexpr std::int32_t kClientWidth = 639;
constexpr std::int32_t kClientHeight = 390;

// A pane is a surface of exactly its own size shown unscaled at its place in the window.
struct Pane : Surface {
    std::int32_t left = 0;
    std::int32_t top = 0;
    bool visible = true;
};

// In creation order, which is also the stacking order (later panes lie above).
extern Pane ImageTitle;
extern Pane ImageMain;
extern Pane ImageBlockMenu;

constexpr int kPaneCount = 3;
Pane* PaneByStackIndex(int i);  // 0 = ImageTitle (bottom) .. 2 = ImageBlockMenu (top)

// Creates the three pane surfaces at their sizes and places, all visible.
void CreatePanes();

void ShowPane(Pane& pane);
void HidePane(Pane& pane);
// The game screen: ImageTitle hidden, then ImageMain and ImageBlockMenu shown.
void ShowGameScreen();
// Brings the visible panes to the screen at once, before returning.
void RepaintPane(Pane& pane);

// The topmost visible pane under client point (x, y), or nullptr.
Pane* PaneAt(std::int32_t x, std::int32_t y);

// The client area as the user sees it: black, with the visible panes at their places.
void ComposeClientArea(Surface& out);
