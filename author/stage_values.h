// The thirty stage columns of a stage image as plain numbers, for the tools that
// read, check and write stage files outside the game's own tables.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "draw/surface.h"
#include "core/game_state.h"
#include "stages/stage_image.h"

// One hint step: a piece and the grid position of its anchor.
struct HintStep {
    std::int32_t piece;
    std::int32_t gx, gy;
};

using StageColumn = std::array<std::int32_t, kStageImageHeight>;  // rows 0..70
using StageValues = std::array<StageColumn, kStageImageWidth>;    // [stage][row]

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

// The length of the hint list of a column: the leading entries whose gx field is not 0.
std::int32_t ColumnHintCount(const StageColumn& column);

// Replaces the column's hint list by these steps, given in the order of play: stored
// last move first, with the rows after the list cleared.
void SetColumnHints(StageColumn& column, const std::vector<HintStep>& playOrder);

// The stock total of a column (its piece count).
std::int32_t ColumnStockTotal(const StageColumn& column);
