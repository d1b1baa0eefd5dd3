// A plain dancing-links exact-cover solver, the baseline the stage solver is measured
// against: one column per free cell, one row per placement of a piece the stock holds,
// the column with the fewest rows first, and the stock as counts (a row whose piece has
// run out is passed over). No other cuts, nothing remembered.
#pragma once

#include <array>
#include <cstdint>

#include "author/solver.h"

struct DlxCount {
    std::int32_t tilings = 0;  // up to the limit
    std::int64_t nodes = 0;    // positions visited
};

DlxCount DlxCountTilings(const FreeRows& free, const std::array<std::int32_t, kPieceCount>& stock, std::int32_t limit);
