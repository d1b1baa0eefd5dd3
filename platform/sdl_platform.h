// The game's window on SDL2: its panes, pointer input, message boxes and file dialogs.
#pragma once

#include <cstdint>

// Builds the window, runs InitGame and the event loop until the window is closed or
// the title menu's quit item is chosen, then FormDestroy. Returns the exit status: 0
// after a game that started; 1 when the window cannot be made or start-up fails on an
// art or stage file (the error box and standard error have said why).
// zoom: screen pixels per game pixel (1..kMaxZoom), or 0 for the largest that the
// usable area of the display the window opens on suggests.
int RunWindow(std::int32_t zoom);
