// The stage solver: counts the tilings of a stage's free cells that use exactly its
// stock. It always branches on the first free cell in reading order and drops any
// position that leaves a closed region whose size is not a multiple of four; the
// number of positions it visits is the figure we use for a stage's difficulty.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/game_state.h"
#include "author/stage_values.h"

// The free cells, one row per field row (top first), bit c set = field column c is free.
using FreeRows = std::array<std::uint16_t, kFieldRows>;

// A piece of a tiling and the grid position of its anchor.
using SolverPlacement = HintStep;

struct SolverResult {
    std::int32_t tilings = 0;  // tilings found, at most the limit
    std::int64_t nodes = 0;    // positions visited, the empty field included
    bool complete = true;      // false when the node budget ran out first
    // The tilings found, each in the order the search placed its pieces.
    std::vector<std::vector<SolverPlacement>> found;
};

// The free cells of a stage from its thirteen wall rows (wall of column c = bit 14 - c).
FreeRows FreeRowsFromWalls(const std::int32_t wallRows[kFieldRows]);
std::int32_t CountFreeCells(const FreeRows& free);

// False when some closed region of the free cells has a size that is not a multiple
// of four, so no tiling can exist.
bool RegionsFitPieces(FreeRows free);

// Searches until `limit` tilings are found (2 tells unique from not), or, when
// maxNodes is above 0, until that many positions were visited.
SolverResult SolveStage(const FreeRows& free, const std::array<std::int32_t, kPieceCount>& stock,
                        std::int32_t limit, std::int64_t maxNodes = 0);

// The tiling's pieces in the order a person would lay them: anchors row by row from
// the top, left to right within a row.
std::vector<SolverPlacement> NaturalOrder(std::vector<SolverPlacement> tiling);
