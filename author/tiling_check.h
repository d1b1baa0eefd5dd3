// Whether a list of placements really tiles a stage's free cells, from the catalogue:
// the check every answer of a solver passes before it is believed.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "author/solver.h"

// Every free cell covered once, nothing else covered.
bool TilingCovers(const std::vector<SolverPlacement>& tiling, const FreeRows& free);

// Covers the free cells and uses exactly the stock.
bool TilingMatches(const std::vector<SolverPlacement>& tiling, const FreeRows& free,
                   const std::array<std::int32_t, kPieceCount>& stock);
