// The stage image: one pixel column per stage holding walls, stock and hint steps.
#pragma once

#include <cstdint>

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

// Decodes the stock of stage s (stageStock, stageTotal) from stageImage.
void DecodeStageStock(std::int32_t s);
// Decodes the hint steps of every stage (hintPiece, hintX, hintY) from stageImage.
void DecodeHintSteps();
// Writes slot s of the stage image from the editor's state and updates its tables.
void WriteStageColumn(std::int32_t s);
