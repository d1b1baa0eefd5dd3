// Setting the field up afresh for the current stage (or an empty build).
#pragma once

#include <cstdint>

void StartStage();

// The number of leading hint entries of stage s with a non-zero gx (0..39).
std::int32_t HintCount(std::int32_t s);
