// Loading and saving the stage file, and the thumbnail sheet.
#pragma once

#include <cstdint>
#include <string>

// Throw BitmapError on failure, leaving the stage image, thumbnails and tables as they were.
void LoadStageFile(const std::string& path);
// LoadStageFile for a file the user picked: a picture whose pixels cannot be stages
// (StageImageFault) is refused the same way, with a message that says so.
void OpenStageFile(const std::string& path);
void SaveStageFile(const std::string& path);
