// The figure library: the pictures stages are cut from. Each generated set uses thirty
// of them (author/figure_sets.h).
#pragma once

#include <array>

#include "author/solver.h"

constexpr int kFigureCount = 132;
// The first figures of the library are the shipped set, slot by slot.
constexpr int kShippedFigureCount = 30;

struct Figure {
    const char* name;
    std::array<const char*, 13> rows;  // 12 characters each, top row first: X a cell to cover
};

extern const std::array<Figure, kFigureCount> kFigures;

// The cells a figure asks to cover.
FreeRows FigureCells(const Figure& figure);
