// The game's window on plain Win32: GDI for the panes, the common file dialogs and
// MessageBoxW (platform/win32_window.h holds the system's side).
#pragma once

#include <cstdint>

// Builds the window with every size and position multiplied by `zoom` (1..8), runs
// InitGame and the message loop until the window is closed or the title menu's quit
// item is chosen, then FormDestroy. Returns the exit status: 0 when played, 1 when
// start-up fails on an art or stage file (said on standard error and in the error box)
// or there is no window.
int RunWin32Window(std::int32_t zoom);
