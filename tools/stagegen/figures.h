// The figures the stages are cut from, in stage order.
#pragma once

#include <array>

constexpr int kFigureCount = 30;

struct Figure {
    const char* name;
    std::array<const char*, 13> rows;  // 12 characters each, top row first
};

extern const std::array<Figure, kFigureCount> kFigures;
