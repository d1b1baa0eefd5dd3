// workField is the field pane's back buffer: everything is drawn there, then shown.
#pragma once

#include "draw/surface.h"

// The whole field pane.
constexpr Rect kFieldPaneRect{0, 0, 364, 390};

// Copies the rectangle of workField onto ImageMain with SRCCOPY (the whole pane unless
// told otherwise), which also wipes any ghost or highlight drawn there.
void ShowWorkField(const Rect& r = kFieldPaneRect);
