// A press as the window system reports it, with its count in a run of quick presses
// at one spot, turned into the handlers' events.
#pragma once

#include <cstdint>

#include "draw/platform.h"

// Every second press of the left button in a run is a double click: the handlers get
// the double click, then the press (so a double click arrives as press, release,
// double click, press, release). Other buttons have no double click.
void DispatchPress(MouseButton button, int clickCount, std::int32_t x, std::int32_t y);
