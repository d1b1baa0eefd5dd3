// Makes the thirty stages from the figures. For each figure the seeded attempts look
// for stocks with exactly one tiling; of those that cost the solver more work than the
// stage before, the one nearest a work target that rises steadily from stage 1 to
// stage 30 is kept, so difficulty climbs evenly.
#pragma once

#include <array>
#include <cstdint>

#include "author/stage_values.h"
#include "tools/stagegen/figures.h"

struct GeneratedStage {
    std::int32_t attempt = -1;  // the seeded attempt that made it
    std::int32_t pieces = 0;
    std::int64_t nodes = 0;  // the first-free-cell search's work to prove the tiling unique
};

// With `recorded` attempts (from an earlier search) each stage is made from its
// recorded attempt alone, and searched for only if that attempt no longer serves; a
// recorded attempt of -1 asks for the search. Returns false, with a message on
// standard error, if a stage found nothing.
bool GenerateStages(const std::array<std::int32_t, kFigureCount>& recorded, StageValues& values,
                    std::array<GeneratedStage, kFigureCount>& report);
