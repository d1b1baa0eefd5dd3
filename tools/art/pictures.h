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
// The icon a launcher may crop to a circle or a rounded square: DrawIcon in the middle
// of a size x size square of the page's background colour.
Surface DrawMaskableIcon(int size);
