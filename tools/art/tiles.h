// The field's two cells (free and wall), the panel's keys and the counter frame.
#pragma once

#include <string>

#include "tools/art/canvas.h"

// A free 26-pixel field cell with its top-left at (x, y).
void DrawFreeCell(Surface& s, int x, int y);
// The 26-pixel wall stone: also every cell of the field's border ring.
void DrawWallTile(Surface& s, int x, int y);

// A 48 x 48 key: a glyph from the symbol font over a small label.
void DrawKey(Surface& s, Rect r, const std::string& glyph, int glyphSize, const std::string& label, Rgb face,
             Rgb glyphColour);

// The 30 x 30 frame of a counter, without its number.
void DrawCounterFrame(Surface& s, int x, int y);
