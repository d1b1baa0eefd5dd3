// The figure library: the shapes stages are cut from, one per slot, in the order of
// the stage file (small and closed first, big and open last).
#pragma once

#include <array>

#include "author/solver.h"

constexpr int kFigureCount = 30;

struct Figure {
    const char* name;
    std::array<const char*, 13> rows;  // 12 characters each, top row first: X a cell to cover
};

extern const std::array<Figure, kFigureCount> kFigures;

// The cells a figure asks to cover.
FreeRows FigureCells(const Figure& figure);
