// The one global game record that every handler reads and writes.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "core/field_bits.h"
#include "draw/surface.h"

enum Mode : std::int32_t {
    ModePlay = 0,
    ModeStageSelect = 1,
    ModeEditBuild = 2,
    ModeEditSlot = 3,
    ModeEditRecord = 4,
};

constexpr int kStageCount = 30;
constexpr int kPieceCount = 19;
constexpr int kMoveCount = 39;    // the most pieces a 156-cell field can hold
constexpr int kGridColumns = 18;  // grid x 0..17
constexpr int kGridRows = 19;     // grid y 0..18
constexpr int kOccupancyRows = 19;
constexpr int kFieldRows = 13;

// The editor's stock of every piece, and so the most of one piece a stage can give.
constexpr std::int32_t kEditorStock = 40;

// One step of a stage's recorded solution: a piece and the grid position of its anchor.
struct HintStep {
    std::int32_t piece = 0;
    std::int32_t gx = 0;
    std::int32_t gy = 0;
    friend bool operator==(const HintStep&, const HintStep&) = default;
};
using HintList = std::array<HintStep, kMoveCount>;  // last move first

// The number of steps in a hint list: counting stops at the first step whose gx is 0.
constexpr std::int32_t HintListLength(const HintList& steps) {
    std::int32_t n = 0;
    while (n < kMoveCount && steps[n].gx != 0) ++n;
    return n;
}

using Grid = std::array<std::array<std::int32_t, kGridRows>, kGridColumns>;  // [gx][gy]

// The frame template: frame bits of every occupancy row.
constexpr std::array<std::int32_t, kOccupancyRows> frameRows = {
    kFullOccupancyRow, kFullOccupancyRow, kFullOccupancyRow, kFrameBits, kFrameBits, kFrameBits, kFrameBits, kFrameBits,
    kFrameBits,        kFrameBits,        kFrameBits,        kFrameBits, kFrameBits, kFrameBits, kFrameBits, kFrameBits,
    kFullOccupancyRow, kFullOccupancyRow, kFullOccupancyRow};

struct GameStateRecord {
    std::int32_t mode = ModePlay;
    std::int32_t currentStage = 0;

    // Field model.
    std::array<std::int32_t, kOccupancyRows> occupancy = frameRows;
    Grid cellPiece{};
    Grid cellAnchorX{};
    Grid cellAnchorY{};
    std::array<std::int32_t, kPieceCount> stock{};
    std::int32_t placedCount = 0;
    std::int32_t requiredCount = 0;
    std::int32_t heldPiece = 0;
    std::int32_t handEmpty = 0;
    std::array<std::int32_t, kMoveCount> movePiece{};
    std::array<std::int32_t, kMoveCount> moveX{};
    std::array<std::int32_t, kMoveCount> moveY{};
    std::array<std::int32_t, kPieceCount> savedStock{};

    std::int32_t ghostX = 0;
    std::int32_t ghostY = 0;
    std::int32_t hintsLeft = 0;

    // Stage tables, filled from the stage image by the stage file's loader and by the
    // editor's write, and only by them: the game reads stages from here, never from
    // the picture. Wall rows hold only the twelve field bits (kWallRowMask); hint
    // entries run last move first, the list ending at the first entry whose gx is 0.
    std::array<std::array<std::int32_t, kFieldRows>, kStageCount> stageWalls{};
    std::array<std::array<std::int32_t, kPieceCount>, kStageCount> stageStock{};
    std::array<std::int32_t, kStageCount> stageTotal{};
    std::array<HintList, kStageCount> hintSteps{};

    std::int32_t titleHover = 0;

    // The ten surfaces: the field's back buffer, the art sheets, the thumbnails, the
    // stage image, the clear banner and the title picture.
    Surface workField;
    Surface layoutSheet;
    Surface blockSheet;
    Surface emptyBlockSheet;
    Surface miscSheet;
    Surface digitSheet;
    Surface thumbSheet;
    Surface stageImage;
    Surface clearSheet;
    Surface titleSheet;

    // The field rows r = 0..12 are occupancy rows 3..15: the same storage, not a copy,
    // so the editor's wall edits are the occupancy the fit test sees.
    std::span<std::int32_t, kFieldRows> wallRows() {
        return std::span<std::int32_t, kFieldRows>(occupancy.data() + 3, kFieldRows);
    }
};

extern GameStateRecord GameState;

// Puts the record back to its start-of-program state (zeros, frame in occupancy,
// surfaces released). Tests use it to start from a clean slate.
void ResetGameState();
