// What kvadrel-stages check finds wrong with a stage file.
#include "author/stage_check.h"

#include "author/solver.h"
#include "core/field_bits.h"
#include "core/game_state.h"
#include "core/stage_start.h"
#include "menu/hints.h"
#include "stages/stage_image.h"

namespace {

// Plays the hints from a fresh start with the game's own routines and says what, if
// anything, went wrong.
std::string ReplayFault(std::int32_t s) {
    auto& g = GameState;
    g.mode = ModePlay;
    g.currentStage = s;
    StartStage();
    for (std::int32_t step = 1; g.hintsLeft > 0; ++step) {
        // PlayHintStep's return value is not used here: a step counts as played only if
        // placedCount changes. The count before the call is therefore kept, and an unchanged one
        // ends the replay with a fault.
        const std::int32_t before = g.placedCount;
        // The list is stored last move first, so the next step to play sits at hintsLeft - 1: with
        // 5 hints left it is entry 4, and the final move is entry 0.
        const std::int32_t k = g.hintSteps[s][g.hintsLeft - 1].piece;
        // Read before the step is played, since playing changes the stock. The range test comes
        // first so that a bad piece number never indexes the stock; such a piece is reported as
        // one the stock has no more of.
        const bool inStock = k >= 0 && k < kPieceCount && g.stock[k] > 0;
        PlayHintStep();
        if (g.placedCount == before)
            return "step " + std::to_string(step) +
                   (inStock ? " does not fit"
                            : " takes piece " + std::to_string(k) + ", which the stock has no more of");
    }
    for (std::int32_t t = 0; t < kPieceCount; ++t)
        if (g.stock[t] != 0)
            return "the stock of piece " + std::to_string(t) + " ends at " + std::to_string(g.stock[t]);
    if (g.placedCount != g.stageTotal[s])
        return std::to_string(g.placedCount) + " of " + std::to_string(g.stageTotal[s]) + " pieces placed";
    // Field row r lies three rows down in the occupancy grid, so row 0 is tested at index 3. A row
    // passes only when it equals the full pattern exactly.
    for (std::int32_t r = 0; r < kFieldRows; ++r)
        if (g.occupancy[r + 3] != kFullOccupancyRow) return "field row " + std::to_string(r) + " is not covered";
    return {};
}

}  // namespace

StageCheck CheckStage(std::int32_t s, const PortfolioLimits& limits) {
    const auto& g = GameState;
    StageCheck check;
    check.pieces = g.stageTotal[s];
    check.empty = true;
    for (std::int32_t t = 0; t < kPieceCount; ++t) check.empty = check.empty && g.stageStock[s][t] == 0;

    const FreeRows free = FreeRowsFromWalls(g.stageWalls[s].data());
    check.freeCells = CountFreeCells(free);
    // Widened to 64 bits before multiplying, so a huge total from a bad file cannot overflow.
    check.cellsMatch = static_cast<std::int64_t>(check.pieces) * 4 == check.freeCells;
    // An unused slot leaves before the replay and the solver; `decided` keeps its default of true
    // and the live game state stays untouched.
    if (check.empty) return check;

    check.rangeFault = StageColumnFault(ReadStageColumn(g.stageImage, s));
    check.hints = HintCount(s);
    if (check.hints > 0) check.replayFault = ReplayFault(s);

    const std::array<std::int32_t, kPieceCount>& stock = g.stageStock[s];
    PortfolioLimits counting = limits;
    // Two tilings are enough to prove the answer is not unique. Only the count is used, so none is
    // kept, whatever the caller's limits say.
    counting.tilings = 2;
    counting.kept = 0;
    const PortfolioResult decided = DecideTilings(free, stock, counting);
    check.tilings = decided.result.tilings;
    check.nodes = decided.result.nodes;
    check.bySat = decided.decider == Decider::Sat;
    check.decided = decided.result.verdict != SolverVerdict::Undecided;
    return check;
}

std::string FormatStageCheck(std::int32_t s, const StageCheck& c) {
    std::string line = "stage " + std::to_string(s + 1) + ": ";
    if (c.empty) return line + "empty";
    line += std::to_string(c.pieces) + " pieces, " + std::to_string(c.freeCells) + " free cells";
    line += c.rangeFault.empty() ? ", in range" : ", OUT OF RANGE (it " + c.rangeFault + ")";
    line += c.cellsMatch ? ", cells match" : ", cells do NOT match the stock";
    if (c.hints == 0)
        line += ", no hints";
    else if (c.replayFault.empty())
        line += ", " + std::to_string(c.hints) + " hints replay";
    else
        line += ", " + std::to_string(c.hints) + " hints do NOT replay (" + c.replayFault + ")";
    // A count reached without a verdict is only a lower bound: 1 found here does not mean the
    // tiling is unique, so it gets its own wording.
    if (!c.decided)
        line += ", tilings undecided (" + std::to_string(c.tilings) + " found when the budget ran out)";
    else
        line += c.tilings == 0 ? ", tilings 0" : c.tilings == 1 ? ", tilings 1" : ", tilings 2+";
    line += ", nodes " + std::to_string(c.nodes);
    if (c.bySat) line += ", decided by the SAT solver";
    if (c.Fault()) line += "  FAULT";
    return line;
}

std::string FormatCheckSummary(std::int32_t stages, const std::vector<std::int32_t>& faulty) {
    const std::string counted = std::to_string(stages) + (stages == 1 ? " stage" : " stages");
    if (faulty.empty()) return counted + (stages == 1 ? ": passes" : ": all pass");
    // The noun follows the number checked and the verb the number faulty: 30 stages with only
    // stage 4 faulty give "1 of 30 stages has a fault: 4".
    std::string line = std::to_string(faulty.size()) + " of " + counted + (faulty.size() == 1 ? " has" : " have") +
                       (faulty.size() == 1 ? " a fault: " : " faults: ");
    for (std::size_t i = 0; i < faulty.size(); ++i) line += (i > 0 ? ", " : "") + std::to_string(faulty[i]);
    return line;
}
