// The title pane's picture and the title button.
#include "menu/title_screen.h"

#include "core/game_state.h"
#include "draw/panes.h"

// Composes the title picture and swaps it in for the game panes. The boxes must follow the copy,
// which would otherwise paint over them.
void DrawTitleScreen() {
    SetCopyMode(ImageTitle, SRCCOPY);
    CopyRegion(ImageTitle, Rect{0, 0, 639, 390}, GameState.titleSheet, Rect{0, 0, 639, 390});
    FillBox(ImageTitle, Rect{167, 169, 249, 323}, 0);
    FillBox(ImageTitle, Rect{387, 169, 469, 323}, 0);
}

void ShowTitleScreen() {
    DrawTitleScreen();
    HidePane(ImageMain);
    HidePane(ImageBlockMenu);
    ShowPane(ImageTitle);
}
