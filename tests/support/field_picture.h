// Solver and grader inputs written the way a person reads them: a field as a picture
// and a stock as (piece, count) pairs.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "author/solver.h"
#include "core/field_bits.h"

// A field from a picture: rows top first, 'X' a free cell, anything else a wall.
inline FreeRows Field(const std::vector<std::string>& picture) {
    FreeRows free{};
    for (std::size_t r = 0; r < picture.size(); ++r)
        for (std::size_t c = 0; c < picture[r].size(); ++c)
            if (picture[r][c] == 'X') MarkFree(free[r], c);
    return free;
}

inline std::array<std::int32_t, kPieceCount> Stock(std::initializer_list<std::pair<int, int>> counts) {
    std::array<std::int32_t, kPieceCount> stock{};
    for (auto [piece, count] : counts) stock[piece] = count;
    return stock;
}
