// The figure library: the pictures stages are cut from. Each generated set uses thirty
// of them (author/figure_sets.h).
#pragma once

#include <array>
#include <span>

#include "author/solver.h"

// The first figures of the library are the shipped set, slot by slot.
constexpr int kShippedFigureCount = 30;

struct Figure {
    const char* name;
    std::array<const char*, kFieldRows> rows;  // kFieldColumns characters each, top row first: X a cell to cover
};

// Drawn in author/figures.txt; the build checks the text and compiles it into this table
// (tools/figure_table.py).
extern const std::span<const Figure> kFigures;

// The cells a figure asks to cover.
FreeRows FigureCells(const Figure& figure);
