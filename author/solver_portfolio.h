// Deciding a stage within a time budget: the search (author/solver.h) alone first, and
// when it has not settled the stage after a short while, the SAT half
// (author/sat_tiling.h) beside it in a second thread. The first to decide wins and
// stops the other. The search's root checks prove in one position what the SAT solver
// cannot; the SAT solver settles stocks of few kinds that the search takes minutes
// over. A build without the SAT library has the search alone.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "author/solver.h"

// The budget `check` and `solve` give a stage unless told otherwise.
constexpr double kStageSeconds = 60;

struct PortfolioLimits {
    std::int32_t tilings = 2;        // stop after this many (2 tells unique from not); at least 1
    std::int32_t kept = 2;           // keep at most this many tilings in `found`
    double seconds = kStageSeconds;  // the whole budget; 0: none
    double satAfter = 0.25;          // the search alone this long before the SAT half joins
    bool sat = true;                 // false: the search alone
    std::int64_t searchNodes = 0;    // stops the search after this many positions; 0: no limit
    // Passed to the SAT half (SatLimits::tamperModel), for the tests.
    std::function<void(std::vector<SolverPlacement>&)> tamperModel;
};

enum class Decider { Search, Sat };

struct PortfolioResult {
    SolverResult result;  // the winner's; `nodes` are the search's in any case
    Decider decider = Decider::Search;
    bool satRefusedModel = false;  // the SAT half gave a model that is not a tiling
};

// True when this build has the SAT half.
bool SatSolverAvailable();

PortfolioResult DecideTilings(const FreeRows& free, const std::array<std::int32_t, kPieceCount>& stock,
                              const PortfolioLimits& limits);
