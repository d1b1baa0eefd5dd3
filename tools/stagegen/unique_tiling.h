// The search for a stock with exactly one tiling: start from a random tiling of the
// figure and, while the solver finds a second tiling, lay the pieces where the two
// differ (and some of their neighbours) afresh at random.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "author/solver.h"

struct UniqueTilingLimits {
    std::int32_t rounds;       // re-layings before giving up on a start
    std::int64_t solverNodes;  // budget of one solver run
};

struct UniqueTiling {
    std::vector<SolverPlacement> tiling;
    std::array<std::int32_t, kPieceCount> stock{};
    std::int64_t nodes = 0;  // the first-free-cell search's work to prove the tiling unique
};

// One seeded attempt. Returns false when the figure cannot be tiled, the solver ran
// out of budget, or no unique tiling turned up within the rounds.
bool FindUniqueTiling(const FreeRows& figure, std::mt19937& random, const UniqueTilingLimits& limits,
                      UniqueTiling& out);
