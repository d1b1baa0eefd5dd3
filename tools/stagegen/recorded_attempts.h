// The attempt from which `kvadrel-stagegen --search` made each stage. Making a stage
// from its recorded attempt gives the same stage as the search, in seconds instead
// of minutes; -1 makes the generator search for that stage.
#pragma once

#include <array>
#include <cstdint>

#include "tools/stagegen/figures.h"

constexpr std::array<std::int32_t, kFigureCount> kRecordedAttempts = {
    0, 2, 0, 0, 0, 3, 2, 2, 37, 4, 95, 7, 0, 4, 12,
    8, 2, 9, 6, 125, 5, 50, 3, 125, 2, 212, 37, 48, 2, 6,
};
