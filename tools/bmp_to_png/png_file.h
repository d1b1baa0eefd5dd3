// Writing surfaces as PNG files, for the desktop's icon theme, which takes no BMP.
#pragma once

#include <string>
#include <vector>

#include "draw/surface.h"

// The whole surface as an 8-bit RGB PNG. The image data is deflated in stored
// (uncompressed) blocks: icons are small, and no compression library is needed.
std::vector<unsigned char> EncodePng(const Surface& surface);

// Writes EncodePng's bytes to `path`. False when the file cannot be written.
bool SavePngFile(const Surface& surface, const std::string& path);
