// Deciding a stage within a time budget: the search (author/solver.h), branching in
// reading order (SolverLimits::readingOrder), alone first; when it has not settled the
// stage after a moment, a second search beside it on the field turned half a turn,
// after three seconds a third on the field turned and transposed (column by column),
// and after ten seconds the SAT half (author/sat_tiling.h) too, each in a thread of its
// own. The first to decide wins and stops the others. The search's root checks prove in
// one position what the SAT solver cannot; the SAT solver settles stocks of few kinds
// that the search takes minutes over. A build without the SAT
// library has the search alone, in one order and one thread, on the cell the fewest
// placements cover.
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
    // The seconds of CPU time the search spends alone before a second search, of the
    // field turned half a turn (SolverLimits::turned), joins it (negative: never), and
    // before the SAT half joins. On whole fields of few kinds one of the two searches
    // often settles in a tenth of the other's positions. The SAT half decided none of
    // those sooner than a search, and as a third thread on two cores it halves the pace
    // of the search it shares a core with, so it joins only when both searches have
    // been at it long, for the stocks neither settles.
    double turnAfter = 0.05;
    double satAfter = 10;
    // Likewise for a third search, of the field turned and transposed
    // (SolverLimits::transposed): column by column, from the last column and the last
    // row, it settles some whole fields that both other orders take a minute over. As
    // a third thread on two cores it slows the other two by a third, so it joins once
    // the stock has proved slow.
    double transposeAfter = 3;
    bool sat = true;               // false: the search alone
    std::int64_t searchNodes = 0;  // stops the search after this many positions; 0: no limit
    // Passed to the SAT half (SatLimits::tamperModel), for the tests.
    std::function<void(std::vector<SolverPlacement>&)> tamperModel;
};

enum class Decider { Search, TurnedSearch, TransposedSearch, Sat };

struct PortfolioResult {
    SolverResult result;  // the winner's; `nodes` are the deciding search's, else the first search's
    Decider decider = Decider::Search;
    bool satRefusedModel = false;  // the SAT half gave a model that is not a tiling
    // CPU seconds of all the racers' threads, and of the one that decided (0 when none
    // did, and in builds without the SAT half, which run no threads).
    double cpuSeconds = 0;
    double deciderCpuSeconds = 0;
};

// True when this build has the SAT half.
bool SatSolverAvailable();

PortfolioResult DecideTilings(const FreeRows& free, const std::array<std::int32_t, kPieceCount>& stock,
                              const PortfolioLimits& limits);
