// A headless game with small synthetic art, for tests that drive the real handlers.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "draw/headless_platform.h"
#include "draw/panes.h"

// One stage as a test writes it: walls as 13 rows of 12 chars ('#' wall), stock per
// piece, hint steps in play order (first placed first).
struct StageData {
    std::array<const char*, 13> walls{};
    std::array<std::int32_t, 19> stock{};
    using Step = HintStep;
    std::vector<Step> hints;
};

// Wall row value of a 12-char row.
std::int32_t WallRowValue(const char* row);

// A 30 x 71 stage image holding the given stages in columns 0.. (others empty).
Surface MakeStageImage(const std::vector<StageData>& stages);

// Fills the art surfaces of GameState with distinct synthetic pictures.
void MakeSyntheticArt();

// The art surfaces written as the seven files plus a stage file into dir/bmp/.
void WriteSyntheticArtFiles(const std::string& dir, const Surface& stageImage);

std::string MakeTempDir();

class GameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Puts these stages into the stage image (through a real stage file) and starts stage 0.
    void LoadStages(const std::vector<StageData>& stages);

    // Pointer events in pane coordinates, through the same dispatch as the window.
    void MoveMain(std::int32_t x, std::int32_t y);
    void PressMain(MouseButton b, std::int32_t x, std::int32_t y);
    void PressMenu(MouseButton b, std::int32_t x, std::int32_t y);
    // Presses at the centre of field cell (gx, gy).
    void PressCell(MouseButton b, std::int32_t gx, std::int32_t gy);
    void PickFromMenu(std::int32_t k);
    // Presses title menu item `item` (1 play, 2 edit, 3 open, 4 save, 5 quit) with the
    // pointer moved onto it first, as a player does; the title screen must be showing.
    void PressTitleItem(std::int32_t item);
    // The block menu's title button, then that item.
    void ChooseTitleItem(std::int32_t item);

    HeadlessPlatform platform;
    std::string tempDir;
};

// A game of two small stages, started on stage 0: stage 0 gives one O, stage 1 two I.
class TwoStageTest : public GameTest {
protected:
    void SetUp() override;
};

// The block menu's counters: a piece index 0..18, or the hint counter.
constexpr std::int32_t kHintCounter = kPieceCount;
// Whether the counter shows the two digits of n: its whole 30 x 30 box is the synthetic
// digit sheet's cell for n.
::testing::AssertionResult CounterShows(std::int32_t counter, std::int32_t n);

// The field-model invariants that hold while playing or building.
::testing::AssertionResult FieldInvariantsHold();
