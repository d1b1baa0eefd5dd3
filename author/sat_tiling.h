// The SAT half of the solver: the tilings of a stage's free cells with its stock as a
// CNF formula for a CDCL solver (CaDiCaL). One variable per placement of a piece in
// stock, exactly one placement over every free cell, and each kind's count held at its
// stock by sequential counters. It proves no parity or colouring argument, which the
// search settles at its root, but it reaches tilings and refutations the search can
// take minutes over. Every model is checked as a real tiling before it is counted, and
// a blocking clause rules it out to count to two.
//
// Compiled only when the build has the library (the CMake option KVADREL_SAT, which
// defines the macro of that name): SatTilings exists only there, and callers ask
// SatSolverAvailable (author/solver_portfolio.h) first.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "author/solver.h"

struct SatLimits {
    std::int32_t tilings = 2;                 // stop after this many; at least 1
    std::int32_t kept = 2;                    // keep at most this many tilings in `found`
    double seconds = 0;                       // stop after this much time; 0: none
    const std::atomic<bool>* stop = nullptr;  // another thread sets it to end the solver
    // A seam for the tests: changes each model's tiling before it is checked, as a
    // wrong encoding or a faulty solver would.
    std::function<void(std::vector<SolverPlacement>&)> tamperModel;
};

struct SatResult {
    SolverResult result;        // `nodes` stays 0; `complete` false when it was stopped
    bool modelRefused = false;  // a model was not a tiling: the answer is Undecided
};

SatResult SatTilings(const FreeRows& free, const std::array<std::int32_t, kPieceCount>& stock, const SatLimits& limits);
