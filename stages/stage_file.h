// Loading and saving the stage file, and the thumbnail sheet.
#pragma once

#include <cstdint>
#include <string>

// Throw BitmapError on failure, leaving the stage image, thumbnails and tables as they were.
void LoadStageFile(const std::string& path);
void SaveStageFile(const std::string& path);

void DrawThumbnailWalls(std::int32_t s, const std::int32_t rows[13]);
// The write button's redraw of one thumbnail from wallRows: wall area black, then walls.
void RedrawThumbnail(std::int32_t s);
