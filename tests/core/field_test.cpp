// The field model: the fit test, placing and lifting pieces, the cell grids.
#include <gtest/gtest.h>

#include "core/field_model.h"
#include "core/pieces.h"
#include "core/stage_start.h"
#include "tests/support/game_fixture.h"

namespace {

// Calls the field functions directly, without any pointer handling, and compares the shared
// GameState before and after. The fixture loads two stages with three of every piece in stock: an
// open one, and one with a single wall in its corner. Tests place a piece, some lift it again, and
// then check the occupancy rows, the per-cell records, the stock or the drawn pixels.
class FieldTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        StageData open;
        open.stock.fill(3);
        StageData walled = open;
        walled.walls = {"#...........", "", "", "", "", "", "", "", "", "", "", "", ""};
        LoadStages({open, walled});
    }
};

// Field cells span grid columns 2 to 13 and rows 2 to 14, with the ring around them. Piece 17
// reaches one cell left and two right of its anchor: at 11 it fills columns 10 to 13 and fits, at
// 12 it would need column 14.
TEST_F(FieldTest, FitsOnlyWithAllFourCellsOnFreeFieldCells) {
    struct Case {
        std::int32_t k, gx, gy;
        bool fits;
    } cases[] = {
        {18, 1, 5, false},   {18, 14, 5, false}, {18, 5, 1, false},  {18, 5, 15, false},  // anchor on the ring
        {17, 11, 5, true},   {17, 12, 5, false},                                          // horizontal I
        {16, 5, 12, true},   {16, 5, 13, false}, {16, 5, 14, false},                      // vertical I
        {18, 12, 14, false}, {18, 13, 5, false}, {18, 12, 13, true},                      // O
        {2, 3, 2, true},     {2, 2, 2, false},   {0, 2, 2, false},   {0, 3, 3, true},     // J at the corner
        {5, 3, 14, false},   {5, 3, 13, true},   {5, 2, 3, false},   {5, 3, 3, true},
    };
    for (const Case& c : cases) EXPECT_EQ(PieceFits(c.k, c.gx, c.gy), c.fits) << c.k << " at " << c.gx << "," << c.gy;
}

TEST_F(FieldTest, WallsAndPiecesBlockButNeighboursFit) {
    // StartStage reads currentStage, so the index has to be set first.
    GameState.currentStage = 1;
    StartStage();  // wall in field column 0, row 0: grid (2, 2)
    EXPECT_FALSE(PieceFits(18, 2, 2));
    EXPECT_TRUE(PieceFits(18, 3, 2));  // edge to edge with the wall
    PlacePiece(18, 3, 2);
    EXPECT_FALSE(PieceFits(18, 4, 3));  // overlaps one cell of the O
    EXPECT_TRUE(PieceFits(18, 5, 2));   // touches it
    EXPECT_TRUE(FieldInvariantsHold());
}

TEST_F(FieldTest, LiftingThroughAnyCellRestoresTheModelExactly) {
    for (std::int32_t k = 0; k < 19; ++k) {
        StartStage();
        PlacePiece(18, 10, 10);
        // Taken with an O already on the field, so a lift that disturbs another piece's cells
        // fails as well.
        const auto occupancy = GameState.occupancy;
        const auto cells = GameState.cellPiece;
        const auto ax = GameState.cellAnchorX, ay = GameState.cellAnchorY;
        ASSERT_TRUE(PieceFits(k, 5, 5));
        // The offsets list only the other three cells, so the anchor is added here.
        std::vector<std::pair<int, int>> own{{5, 5}};
        for (const Offset& o : pieceOffsets[k]) own.push_back({5 + o.dx, 5 + o.dy});
        for (const auto& [gx, gy] : own) {
            PlacePiece(k, 5, 5);
            LiftPiece(gx, gy);
            EXPECT_EQ(GameState.heldPiece, k);
            EXPECT_EQ(GameState.occupancy, occupancy) << "piece " << k << " via " << gx << "," << gy;
            EXPECT_TRUE(GameState.cellPiece == cells);
            EXPECT_TRUE(GameState.cellAnchorX == ax);
            EXPECT_TRUE(GameState.cellAnchorY == ay);
            // LiftPiece leaves this count to its caller; otherwise it would grow with each of the
            // four rounds.
            GameState.placedCount -= 1;  // as the field press does
        }
        EXPECT_TRUE(FieldInvariantsHold()) << "piece " << k;
    }
}

TEST_F(FieldTest, LiftRestoresTheEmptyFieldArtOutsideTheRecorder) {
    const Surface before = GameState.workField;
    PlacePiece(9, 6, 6);
    // Without this check, a placement that draws nothing would pass the comparison below.
    EXPECT_FALSE(GameState.workField.pixels == before.pixels);
    LiftPiece(6, 7);
    EXPECT_TRUE(GameState.workField.pixels == before.pixels);
}

TEST_F(FieldTest, LiftInTheRecorderLeavesTheOutline) {
    PlacePiece(18, 6, 6);
    // Set after placing, so only the lift runs in recorder mode.
    GameState.mode = ModeEditRecord;
    LiftPiece(7, 7);
    // Piece 18's first sprite part lands on box cells (1,1)-(2,1): pixels from (26*6-52+26, ...).
    const std::int32_t bx = 26 * 6 - 52, by = 26 * 6 - 52;
    // Source rectangles are sheet positions, destinations are relative to the piece's box, here at
    // pixel 104.
    const Rect& src = pieceSpriteSrc[18][0];
    const Rect& dst = pieceSpriteDst[18][0];
    EXPECT_EQ(ReadPixel(GameState.workField, bx + dst.left + 3, by + dst.top + 4),
              ReadPixel(GameState.emptyBlockSheet, src.left + 3, src.top + 4));
}

TEST_F(FieldTest, PlacementTakesStockAndDrawsTheSpriteAndCounter) {
    PlacePiece(16, 4, 4);
    EXPECT_EQ(GameState.stock[16], 2);
    EXPECT_EQ(GameState.placedCount, 1);
    const Rect& src = pieceSpriteSrc[16][1];
    const Rect& dst = pieceSpriteDst[16][1];
    const std::int32_t bx = 26 * 4 - 52, by = 26 * 4 - 52;
    // Read from the pane itself, so the placement must have reached the screen image.
    EXPECT_EQ(ReadPixel(ImageMain, bx + dst.left + 1, by + dst.top + 1),
              ReadPixel(GameState.blockSheet, src.left + 1, src.top + 1));
    // Counter of piece 16 at (220, 18) shows 02.
    EXPECT_TRUE(CounterShows(16, 2));
    EXPECT_TRUE(FieldInvariantsHold());
}

}  // namespace
