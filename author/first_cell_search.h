// The plain search the committed stages were generated and ordered with: it always
// branches on the first free cell in reading order and drops any position that leaves
// a closed region whose size is not a multiple of four. Its node count is the work
// figure kvadrel-stagegen aims at, so it stays exactly as it was while those stages
// do; to decide a stage, use SolveTilings (author/solver.h).
#pragma once

#include <array>
#include <cstdint>

#include "author/solver.h"

// Searches until `limit` tilings are found, or, when maxNodes is above 0, until that
// many positions were visited (then `complete` is false and the verdict Undecided).
SolverResult SolveFirstFreeCell(const FreeRows& free, const std::array<std::int32_t, kPieceCount>& stock,
                                std::int32_t limit, std::int64_t maxNodes = 0);
