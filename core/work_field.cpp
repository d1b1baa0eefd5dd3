// Showing the field's back buffer on its pane.
#include "core/work_field.h"

#include "core/game_state.h"
#include "draw/panes.h"

void ShowWorkField(const Rect& r) {
    SetCopyMode(ImageMain, SRCCOPY);
    CopyRegion(ImageMain, r, GameState.workField, r);
}
