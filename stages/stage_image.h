// The stage image: one pixel column per stage holding walls, stock and hint steps.
#pragma once

#include <cstdint>
#include <string>

#include "draw/surface.h"

constexpr std::int32_t kWallRow0 = 0;    // rows 0..12
constexpr std::int32_t kStockRow0 = 13;  // rows 13..31
constexpr std::int32_t kHintRow0 = 32;   // rows 32..70
constexpr std::int32_t kStageImageWidth = 30;
constexpr std::int32_t kStageImageHeight = 71;

constexpr std::int32_t EncodeHintStep(std::int32_t piece, std::int32_t gx, std::int32_t gy) {
    return piece + 32 * gx + 1024 * gy;
}
constexpr std::int32_t HintStepPiece(std::int32_t v) { return v & 0x1F; }
constexpr std::int32_t HintStepX(std::int32_t v) { return (v & 0x3E0) >> 5; }
constexpr std::int32_t HintStepY(std::int32_t v) { return (v & 0x7C00) >> 10; }

// Why the picture's pixels cannot be a stage file, or "" when they can. A stage file
// is at least 30 x 71; in each of its thirty columns every wall row holds only the
// twelve field bits (no bit 0..2, none from 15 up), every stock is 0..40, and each
// step of the hint list (the leading rows whose gx field is not 0) is below 0x8000
// with a piece 0..18 anchored at gx 2..13, gy 2..14; rows after the list are not
// read. At least one stage gives a piece: thirty empty slots are no stage file.
std::string StageImageFault(const Surface& picture);

// Decodes the stock of stage s (stageStock, stageTotal) from stageImage.
void DecodeStageStock(std::int32_t s);
// Decodes the hint steps of every stage (hintPiece, hintX, hintY) from stageImage.
void DecodeHintSteps();
// Writes slot s of the stage image from the editor's state and updates its tables.
void WriteStageColumn(std::int32_t s);
