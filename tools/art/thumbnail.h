// The background of a stage thumbnail cell, shared with the highlights drawn over it.
#pragma once

#include "tools/art/canvas.h"

inline constexpr int kThumbWidth = 52;
inline constexpr int kThumbHeight = 56;

// The colour of the thumbnail background at (x, y) inside the cell. The wall area
// (2, 2, 50, 54) is black, like a cell the editor has redrawn, so the grey 4 x 4 wall
// boxes stand out in every cell alike.
Rgb ThumbnailColour(int x, int y);
void DrawThumbnailCell(Surface& s, int left, int top);
