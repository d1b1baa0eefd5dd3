// One routine per art file; each returns the finished picture.
#pragma once

#include "draw/surface.h"

Surface DrawLayout();
Surface DrawBlockSheet();
Surface DrawEmptyBlockSheet();
Surface DrawMiscSheet();
Surface DrawDigitSheet();
Surface DrawClearBanner();
Surface DrawTitle();
// The window icon, size x size pixels.
Surface DrawIcon(int size);
