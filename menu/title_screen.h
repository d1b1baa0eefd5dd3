// The title pane's picture, and the block menu's title button that shows it.
#pragma once

// The whole title art into ImageTitle, then the two black boxes over its source columns.
void DrawTitleScreen();
// The title screen over a hidden game screen.
void ShowTitleScreen();
