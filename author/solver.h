// The stage solver: finds and counts the tilings of a stage's free cells that use
// exactly its stock. It is an exact-cover search over the free cells with the stock as
// piece counts: it branches where the fewest placements remain (a cell few placements
// cover, or a piece with no more places than pieces left), and cuts a position as soon
// as a closed region is not a multiple of four cells, a free cell cannot be covered, or
// the stock cannot match the field's colour counts (chequerboard, column and row
// stripes). Positions proved to hold no tiling are remembered, so the same remainder
// reached by another order of placements is not searched again. It stops at the
// requested number of tilings and keeps only those; a node or time budget, or a stop
// flag, ends the search with the verdict Undecided.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "author/stage_values.h"
#include "core/game_state.h"

// The free cells, one row per field row (top first), bit c set = field column c is free.
using FreeRows = std::array<std::uint16_t, kFieldRows>;

// A piece of a tiling and the grid position of its anchor.
using SolverPlacement = HintStep;

enum class SolverVerdict {
    None,       // the search was complete and found no tiling
    Found,      // at least one tiling; `tilings` says how many, up to the limit
    Undecided,  // the budget ran out before the limit was reached or the search ended
};

struct SolverLimits {
    std::int32_t tilings = 2;  // stop after this many (2 tells unique from not); at least 1
    std::int64_t nodes = 0;    // stop after visiting this many positions; 0: no limit
    double seconds = 0;        // stop after this much time (checked every few thousand nodes); 0: none
    std::int32_t kept = 2;     // keep at most this many tilings in `found`
    // Another thread sets it to end the search (read with the clock), as a budget would.
    const std::atomic<bool>* stop = nullptr;
    // Search the field turned half a turn, each piece turned with it: the same tilings
    // in another order, from the last row up, which settles some stocks far sooner. The
    // tilings come back in the field's own orientation.
    bool turned = false;
    // Branch on the first free cell in reading order unless some cell has only one or
    // two placements over it, not on the cell the fewest placements cover. The positions
    // met then differ only near one edge of what is laid, so the same remainder comes
    // back far more often and the table of dead ends cuts more: on whole fields of few
    // kinds, from the last row up, it settles the slowest stocks in a third to a half
    // of the positions.
    bool readingOrder = false;
    // Search the field transposed (rows for columns), each piece mirrored in the
    // diagonal with it: reading order on it is column by column on the field, which
    // settles some whole fields of few kinds in a twentieth of the positions the rows
    // take. Applied after `turned`. The tilings come back in the field's own
    // orientation.
    bool transposed = false;
};

struct SolverResult {
    std::int32_t tilings = 0;  // tilings found, at most the limit
    std::int64_t nodes = 0;    // positions visited, the empty field included
    bool complete = true;      // false when a budget ran out first
    SolverVerdict verdict = SolverVerdict::None;
    // The first tilings found (at most SolverLimits::kept), each in the order the
    // search placed its pieces.
    std::vector<std::vector<SolverPlacement>> found;
};

// The free cells of a stage from its thirteen wall rows (wall of column c = bit 14 - c).
FreeRows FreeRowsFromWalls(const std::int32_t wallRows[kFieldRows]);
std::int32_t CountFreeCells(const FreeRows& free);

// False when some closed region of the free cells has a size that is not a multiple
// of four, so no tiling can exist.
bool RegionsFitPieces(FreeRows free);

// False when the stock's pieces cannot match the free cells' colour counts in one of
// the three colourings (each orientation covers a fixed mix of the two colours, only
// its sign depends on where it lies), so no tiling can exist. Checks neither the
// number of cells nor the regions.
bool ColoursFitStock(const FreeRows& free, const std::array<std::int32_t, kPieceCount>& stock);

// The search with the limits given.
SolverResult SolveTilings(const FreeRows& free, const std::array<std::int32_t, kPieceCount>& stock,
                          const SolverLimits& limits);

// Searches until `limit` tilings are found (2 tells unique from not), or, when
// maxNodes is above 0, until that many positions were visited; keeps every tiling found.
SolverResult SolveStage(const FreeRows& free, const std::array<std::int32_t, kPieceCount>& stock, std::int32_t limit,
                        std::int64_t maxNodes = 0);

// The tiling's pieces in the order a person would lay them: anchors row by row from
// the top, left to right within a row.
std::vector<SolverPlacement> NaturalOrder(std::vector<SolverPlacement> tiling);
