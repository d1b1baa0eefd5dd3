// The thirty stage columns of a stage image as plain numbers, for the tools that
// read, check and write stage files outside the game's own tables. What the numbers
// of a column mean is the stage image's business (stages/stage_image.h): decode a
// column to read its walls, stock and steps.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "draw/surface.h"
#include "stages/stage_image.h"

using StageValues = std::array<StageColumnValues, kStageImageWidth>;  // [stage][row]

// The largest value a pixel of a 24-bit picture can hold.
constexpr std::int32_t kMaxPixelValue = 0xFFFFFF;

// Copies columns 0..29, rows 0..70 of the picture. A picture smaller than 30 x 71
// holds no complete stage set: returns false with a message in `error`.
bool ReadStageValues(const Surface& image, StageValues& values, std::string& error);

// Writes the values into columns 0..29, rows 0..70 of the picture; every other pixel
// keeps its colour. The picture must be at least 30 x 71.
void WriteStageValues(Surface& image, const StageValues& values);

// A fresh 30 x 71 picture holding exactly the values.
Surface StageValuesPicture(const StageValues& values);
