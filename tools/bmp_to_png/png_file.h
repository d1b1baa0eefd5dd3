// Writing surfaces as PNG files, for the desktop's icon theme, which takes no BMP.
#pragma once

#include <string>

#include "draw/surface.h"

// The whole surface as an 8-bit RGB PNG, through libpng. False when the file cannot
// be written; `error` then says why.
bool SavePngFile(const Surface& surface, const std::string& path, std::string& error);
