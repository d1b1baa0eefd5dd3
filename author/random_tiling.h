// Random tilings of a field by any of the 19 pieces: the raw material from which the
// generator looks for stocks that leave exactly one tiling.
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "author/solver.h"

// Fills every free cell with randomly chosen pieces, preferring kinds used least so
// far (counting `usedBefore`, pieces already elsewhere) so that the stock comes out
// varied. Gives up after `budget` positions.
bool RandomTiling(const FreeRows& free, std::mt19937& random, std::int64_t budget,
                  const std::array<std::int32_t, kPieceCount>& usedBefore, std::vector<SolverPlacement>& tiling);
