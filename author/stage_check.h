// The check of one stage of a loaded stage file: is its data in range, do its free
// cells match its stock, do its recorded hints replay under the game's own rules, and
// how many tilings does the solver find.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "author/solver_portfolio.h"

struct StageCheck {
    bool empty = false;       // a stock of all zeros: an unused slot, not a fault
    std::int32_t pieces = 0;  // the stock total
    std::int32_t freeCells = 0;
    std::string rangeFault;    // empty when every value is in range
    bool cellsMatch = false;   // free cells == 4 x pieces
    std::int32_t hints = 0;    // length of the hint list
    std::string replayFault;   // empty when the hints fill the field with the stock exactly
    std::int32_t tilings = 0;  // 0, 1 or 2 (two or more)
    std::int64_t nodes = 0;    // the search's positions
    bool bySat = false;        // the SAT half decided before the search
    bool decided = true;       // false when the solver ran out of budget

    // A stage is a puzzle with one answer: no tiling, two or more, or a search that
    // could not tell are all faults, as are bad values and hints that do not replay.
    bool Fault() const {
        return !empty && (!rangeFault.empty() || !decided || tilings != 1 || (hints > 0 && !replayFault.empty()));
    }
};

// Checks stage s (0..29) of the stage file that LoadStageFile has put into GameState,
// the tilings counted to two by DecideTilings with `limits` (60 seconds, the SAT half
// joining the search when it is slow; a stage not decided within them is undecided).
// The replay plays the stage from a fresh start in ModePlay, so it leaves the field,
// the mode and the current stage changed.
StageCheck CheckStage(std::int32_t s, const PortfolioLimits& limits = {});

// The check as one line of text: "stage 1: 3 pieces, ...".
std::string FormatStageCheck(std::int32_t s, const StageCheck& check);

// The verdict on the stages checked (empty slots are left out): "30 stages: all pass"
// or "2 of 30 stages have faults: 4, 17", the faulty ones by their numbers from 1.
// `faulty` holds the stage numbers in rising order.
std::string FormatCheckSummary(std::int32_t stages, const std::vector<std::int32_t>& faulty);
