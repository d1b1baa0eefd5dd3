// Which library figures a generated set uses, slot by slot: the shipped thirty, or
// thirty chosen from the seed so that neighbouring seeds show other pictures.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "author/figures.h"
#include "core/game_state.h"

// Library indices, one per slot.
using FigureSet = std::array<std::int32_t, kStageCount>;

// The library cut into one band per slot by cell count, smallest first: band b holds
// the library indices of FigureBandStart(b) <= i < FigureBandStart(b + 1) in
// FiguresBySize() order.
const std::vector<std::int32_t>& FiguresBySize();
std::int32_t FigureBandStart(std::int32_t band);

// The first kShippedFigureCount figures, in their slots: the set bmp/ ships.
FigureSet ShippedFigures();

// One figure of each band, chosen from the seed. Seeds one or two apart (the seed
// wrapping from 4294967295 to 0 included) never share a figure.
FigureSet SeedFigures(std::uint32_t seed);
