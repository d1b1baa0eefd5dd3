// The stage image: one pixel column per stage holding its walls, stock and hint steps.
// This is the only code that knows where in a column each of them lies: everything
// else works with the named tables a column decodes into.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "draw/surface.h"

constexpr std::int32_t kStageImageWidth = 30;
constexpr std::int32_t kStageImageHeight = 71;

// Where a column keeps each table: rows 0..12 the wall rows, 13..31 the stock of
// pieces 0..18, 32..70 the hint steps. Outside this module only the format's own
// tests use these (tools/check_stage_format.py holds everyone else to the tables).
constexpr std::int32_t kWallRow0 = 0;
constexpr std::int32_t kStockRow0 = kWallRow0 + kFieldRows;
constexpr std::int32_t kHintRow0 = kStockRow0 + kPieceCount;
static_assert(kHintRow0 + kMoveCount == kStageImageHeight);

// One column's pixel values as stored, top row first.
using StageColumnValues = std::array<std::int32_t, kStageImageHeight>;

// One stage as named tables. Wall rows and stock are the stored values, unchecked;
// steps run last move first, as stored, and the list ends at the first step whose gx
// is 0 (StepCount).
struct StageTables {
    std::array<std::int32_t, kFieldRows> wallRows{};
    std::array<std::int32_t, kPieceCount> stock{};
    HintList steps{};
    friend bool operator==(const StageTables&, const StageTables&) = default;
};

// The pixel value of one step: piece, gx and gy side by side in bits 0..14.
constexpr std::int32_t EncodeHintStep(const HintStep& step) { return step.piece + 32 * step.gx + 1024 * step.gy; }
// The step a pixel value holds; bits from 15 up are dropped.
constexpr HintStep DecodeHintStep(std::int32_t v) { return HintStep{v & 0x1F, (v & 0x3E0) >> 5, (v & 0x7C00) >> 10}; }

StageColumnValues ReadStageColumn(const Surface& image, std::int32_t s);
// Writes the values into column s; every other pixel keeps its colour.
void WriteStageColumnValues(Surface& image, std::int32_t s, const StageColumnValues& values);

StageTables DecodeStageColumn(const StageColumnValues& values);
// The values whose decoding gives the tables back (a step must be below 0x8000 to
// survive the trip: DecodeHintStep drops the bits above).
StageColumnValues EncodeStageColumn(const StageTables& tables);

// The length of the hint list (0..39).
std::int32_t StepCount(const StageTables& tables);
std::int32_t StockTotal(const StageTables& tables);
// The hint list in the order of play, first move first.
std::vector<HintStep> PlayOrder(const StageTables& tables);
// Stores the steps (in the order of play) as the hint list, last move first, and
// clears the entries after it. At most kMoveCount steps.
void SetPlayOrder(StageTables& tables, const std::vector<HintStep>& playOrder);

// A step that names a piece of the catalogue anchored on the field, whose value
// survives the pixel (below 0x8000).
bool StepIsPlayable(const HintStep& step);

// Why one column's values cannot be a stage the game plays, or "" when they can:
// every wall row holds only the twelve field bits, every stock is 0..40, and each step
// of the hint list is a playable step below 0x8000; entries after the list are not read.
std::string StageColumnFault(const StageColumnValues& values);
// Why the picture is too small to hold the thirty stage columns, or "" when it is at
// least 30 x 71. The one size rule: opening, loading and the stage tools all ask here.
std::string StageImageSizeFault(const Surface& picture);
// Why the picture's pixels cannot be a stage file, or "" when they can: the size
// above, no column with a fault, and at least one stage that gives a piece (thirty
// empty slots are no stage file).
std::string StageImageFault(const Surface& picture);

// Fills the stage tables of GameState (stageWalls, stageStock, stageTotal, hintSteps)
// of every stage from stageImage. Wall rows keep only their twelve field bits.
void DecodeStageImage();
// Writes slot s of the stage image from the editor's state and updates its tables.
void WriteStageColumn(std::int32_t s);
