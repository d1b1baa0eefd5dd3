// The thumbnail sheet: one 52 x 56 cell a stage, its walls as grey 4-pixel squares.
#pragma once

#include <cstdint>

void DrawThumbnailWalls(std::int32_t s, const std::int32_t rows[13]);
// The whole sheet after a load: the background art in every cell, then each stage's
// walls from the stage tables.
void DrawThumbnailSheet();
// The write button's redraw of one thumbnail from wallRows: wall area black, then walls.
void RedrawThumbnail(std::int32_t s);
