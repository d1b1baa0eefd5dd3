// The two-digit counters of the block menu.
#pragma once

#include <cstdint>

void DrawStockCount(std::int32_t k, std::int32_t n);
void DrawHintCount(std::int32_t n);
