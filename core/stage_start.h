// Setting the field up afresh for the current stage (or an empty build).
#pragma once

#include <cstdint>

void StartStage();

// The number of leading hint entries of stage s with a non-zero gx (0..39).
std::int32_t HintCount(std::int32_t s);

// Calls f(c) for every field column c (0..11) that the wall row value v marks as a wall.
template <typename F>
void WalkWallBits(std::int32_t v, F f) {
    for (std::int32_t c = 0; c < 12; ++c) {
        if (v > 0x3FFF) {
            f(c);
            v -= 0x4000;
        }
        v = static_cast<std::int32_t>(static_cast<std::uint32_t>(v) << 1);
    }
}
