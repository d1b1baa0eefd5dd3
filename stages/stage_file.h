// Loading and saving the stage file, and the thumbnail sheet.
#pragma once

#include <cstdint>
#include <string>

// Throw BitmapError on failure, leaving the stage image, thumbnails and tables as they were.
void LoadStageFile(const std::string& path);
void SaveStageFile(const std::string& path);
