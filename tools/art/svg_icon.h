// A picture as SVG, each pixel a square: the scalable icon made from the drawn pixels.
#pragma once

#include <string>

#include "draw/surface.h"

// The SVG text of `picture`: one rectangle for each run of equal pixels in a row,
// stacked runs of the same span and colour merged into one taller rectangle.
std::string PixelsAsSvg(const Surface& picture);
