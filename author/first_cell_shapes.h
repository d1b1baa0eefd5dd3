// The pieces as a search that fills the first free cell in reading order lays them: each
// piece's four cells relative to its own first cell (top row, then leftmost).
#pragma once

#include <array>
#include <cstdint>

#include "core/game_state.h"

struct FirstCellShape {
    std::int32_t dx[4], dy[4];        // the anchor first, then the catalogue's offsets
    std::int32_t anchorDx, anchorDy;  // the anchor relative to the first cell
};

const std::array<FirstCellShape, kPieceCount>& FirstCellShapes();
