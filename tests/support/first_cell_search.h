// A plain reference search for the solver's tests: it always branches on the first free
// cell in reading order and drops any position that leaves a closed region whose size is
// not a multiple of four. No colourings, no forced pieces, nothing remembered: what it
// counts shares none of the solver's cuts, so the two agreeing is a check on those cuts.
#pragma once

#include <array>
#include <cstdint>

#include "author/solver.h"

// Searches until `limit` tilings are found, or, when maxNodes is above 0, until that
// many positions were visited (then `complete` is false and the verdict Undecided).
SolverResult SolveFirstFreeCell(const FreeRows& free, const std::array<std::int32_t, kPieceCount>& stock,
                                std::int32_t limit, std::int64_t maxNodes = 0);
