// The headless game fixture: synthetic art, stage images from text pictures, presses.
#include "tests/support/game_fixture.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "app/art.h"
#include "app/form.h"
#include "core/field_bits.h"
#include "core/pieces.h"
#include "core/stage_start.h"
#include "draw/bmp_file.h"
#include "stages/stage_file.h"
#include "stages/stage_image.h"

// A null row reads as open, and a short one leaves its remaining columns open: "#.#" sets the bits
// of columns 0 and 2 and nothing else.
std::int32_t WallRowValue(const char* row) {
    std::int32_t v = 0;
    for (int c = 0; c < 12 && row && row[c]; ++c)
        if (row[c] == '#') v |= WallBit(c);
    return v;
}

StageTables StageTablesOf(const StageData& d) {
    StageTables stage;
    for (int r = 0; r < kFieldRows; ++r) stage.wallRows[r] = WallRowValue(d.walls[r]);
    for (int t = 0; t < kPieceCount; ++t) stage.stock[t] = d.stock[t];
    SetPlayOrder(stage, d.hints);
    return stage;
}

// A stage's index is its column, so the 30-pixel width is the upper bound on the number of stages.
Surface MakeStageImage(const std::vector<StageData>& stages) {
    Surface img = CreateSurface(30, 71);
    for (std::size_t s = 0; s < stages.size(); ++s)
        WriteStageColumnValues(img, static_cast<std::int32_t>(s), EncodeStageColumn(StageTablesOf(stages[s])));
    return img;
}

namespace {

// The low 16 bits vary with the position and the base sits above them, so a pixel tells which
// sheet it came from: (3, 2) on base 0x200000 is 21 + 262, giving 0x20011B. Within one sheet
// colours can repeat, as at (131, 0) and (0, 7).
Surface Pattern(std::int32_t w, std::int32_t h, COLORREF base) {
    Surface s = CreateSurface(w, h);
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x)
            WritePixel(s, x, y, base + static_cast<COLORREF>((x * 7 + y * 131) & 0xFFFF));
    return s;
}

}  // namespace

void MakeSyntheticArt() {
    auto& g = GameState;
    g.layoutSheet = Pattern(639, 390, 0x010000);
    FillBox(g.layoutSheet, Rect{0, 0, 26, 26}, 0x0000AA);  // the wall tile
    g.workField = g.layoutSheet;
    g.blockSheet = Pattern(260, 260, 0x200000);
    g.emptyBlockSheet = Pattern(260, 260, 0x400000);
    g.miscSheet = Pattern(192, 104, 0x600000);
    g.digitSheet = CreateSurface(300, 300);
    // Number n fills the cell in column n / 10 and row n % 10 with one flat colour: 37 is at (90,
    // 210) in 0x800025. CounterShows depends on both this colour rule and the 30-pixel cell size.
    for (int n = 0; n < 100; ++n)
        FillBox(g.digitSheet, Rect{30 * (n / 10), 30 * (n % 10), 30 * (n / 10) + 30, 30 * (n % 10) + 30},
                0x800000 + static_cast<COLORREF>(n));
    g.clearSheet = Pattern(227, 68, 0xA00000);
    g.titleSheet = Pattern(639, 390, 0xC00000);
    g.thumbSheet = CreateSurface(312, 280);
    g.stageImage = CreateSurface(0, 0);
}

// Takes the sheets from GameState, so MakeSyntheticArt has to run first. The thumbnail sheet is
// not written.
void WriteSyntheticArtFiles(const std::string& dir, const Surface& stageImage) {
    std::filesystem::create_directories(dir + "/bmp");
    const auto& g = GameState;
    SaveBitmapFile(g.layoutSheet, dir + "/" + art::kLayout);
    SaveBitmapFile(g.blockSheet, dir + "/" + art::kBlock);
    SaveBitmapFile(g.emptyBlockSheet, dir + "/" + art::kEmptyBlock);
    SaveBitmapFile(g.miscSheet, dir + "/" + art::kMisc);
    SaveBitmapFile(g.digitSheet, dir + "/" + art::kDigits);
    SaveBitmapFile(g.clearSheet, dir + "/" + art::kClear);
    SaveBitmapFile(g.titleSheet, dir + "/" + art::kTitle);
    SaveBitmapFile(stageImage, dir + "/" + art::kStages);
}

std::string MakeTempDir() {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array rather than a
    // pointer to a literal.
    char name[] = "/tmp/kvadrel-test-XXXXXX";
    const char* d = ::mkdtemp(name);
    return d ? std::string(d) : std::string("/tmp");
}

// The reset comes before the art, which is stored in GameState.
void GameTest::SetUp() {
    ResetGameState();
    ClearQuitRequest();
    CreatePanes();
    HidePane(ImageTitle);  // the game screen shows after start-up
    SetCurrentPlatform(&platform);
    MakeSyntheticArt();
    tempDir = MakeTempDir();
}

void GameTest::TearDown() {
    // The platform is a member of this fixture, so the global pointer to it must be cleared before
    // the fixture is destroyed.
    SetCurrentPlatform(nullptr);
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the teardown.
    std::filesystem::remove_all(tempDir, ec);
}

void GameTest::LoadStages(const std::vector<StageData>& stages) {
    const std::string path = tempDir + "/stages.bmp";
    SaveBitmapFile(MakeStageImage(stages), path);
    LoadStageFile(path);
    // StartStage takes no arguments, so the stage and the mode have to be in place before it runs.
    GameState.currentStage = 0;
    GameState.mode = ModePlay;
    StartStage();
}

// The dispatcher takes window coordinates, so the pane's corner is added to a position within the
// pane.
void GameTest::MoveMain(std::int32_t x, std::int32_t y) { DispatchMouseMove(x + ImageMain.left, y + ImageMain.top); }
void GameTest::PressMain(MouseButton b, std::int32_t x, std::int32_t y) {
    DispatchMouseDown(b, x + ImageMain.left, y + ImageMain.top);
}
void GameTest::PressMenu(MouseButton b, std::int32_t x, std::int32_t y) {
    DispatchMouseDown(b, x + ImageBlockMenu.left, y + ImageBlockMenu.top);
}
void GameTest::PressTitleItem(std::int32_t item) {
    // Window coordinates, unlike the pane helpers above: item 1 is pressed at y = 178 and item 5
    // at y = 310.
    const std::int32_t y = 133 + 33 * item + 12;  // inside the item's row
    DispatchMouseMove(300, y);
    DispatchMouseDown(MouseButton::Left, 300, y);
}
void GameTest::ChooseTitleItem(std::int32_t item) {
    PressMenu(MouseButton::Left, 200, 350);  // the title button
    PressTitleItem(item);
}
void GameTest::PressCell(MouseButton b, std::int32_t gx, std::int32_t gy) {
    // Grid cell 1 starts at pixel 0 of the pane. The field's first column is gx = 2, so its centre
    // is at x = 39.
    PressMain(b, 26 * (gx - 1) + 13, 26 * (gy - 1) + 13);
}
void GameTest::PickFromMenu(std::int32_t k) {
    // Pieces run down the menu in columns of eight: piece 10 is column 1, row 2, pressed at (96,
    // 106).
    const std::int32_t col = k / 8, row = k % 8;
    PressMenu(MouseButton::Left, 86 * col + 10, 48 * row + 10);
}

::testing::AssertionResult FieldInvariantsHold() {
    const auto& g = GameState;
    std::array<std::int32_t, 19> onField{};
    // Rebuilds the occupancy from the frame, the walls and the placed cells, to be compared with
    // the game's own rows at the end.
    std::array<std::int32_t, 19> expected = frameRows;
    // Walls: what the stage image says for the current stage (play) or none (build).
    for (std::int32_t r = 0; r < 13; ++r) {
        const std::int32_t wall =
            g.mode == ModePlay ? static_cast<std::int32_t>(ReadPixel(g.stageImage, g.currentStage, r)) & kWallRowMask
                               : 0;
        // Field row 0 is occupancy row 3 and grid row gy = 2, which is why the cells below use gy
        // + 1.
        expected[r + 3] |= wall;
    }
    std::int32_t pieces = 0;
    for (std::int32_t gx = 0; gx < kGridColumns; ++gx)
        for (std::int32_t gy = 0; gy < kGridRows; ++gy) {
            const std::int32_t id = g.cellPiece[gx][gy];
            if (id == 0) {
                if (g.cellAnchorX[gx][gy] != 0 || g.cellAnchorY[gx][gy] != 0)
                    return ::testing::AssertionFailure() << "anchor without piece at " << gx << "," << gy;
                continue;
            }
            if (id < 1 || id > 19) return ::testing::AssertionFailure() << "bad id " << id;
            if (gx < 2 || gx > 13 || gy < 2 || gy > 14)
                return ::testing::AssertionFailure() << "piece outside the field at " << gx << "," << gy;
            const std::int32_t bit = OccupancyBit(gx);
            // Each grid cell is visited once, so a bit already set here comes from a wall or the
            // frame, not from another piece.
            if (expected[gy + 1] & bit)
                return ::testing::AssertionFailure() << "cell " << gx << "," << gy << " is wall and piece";
            expected[gy + 1] |= bit;
            const std::int32_t ax = g.cellAnchorX[gx][gy], ay = g.cellAnchorY[gx][gy];
            // A piece is counted at its anchor cell, so its four cells add one to the count. From
            // there each catalogue offset must lead to a cell with the same id that points back to
            // this anchor.
            if (ax == gx && ay == gy) {
                ++pieces;
                ++onField[id - 1];
                const std::int32_t k = id - 1;
                for (const Offset& o : pieceOffsets[k]) {
                    const std::int32_t x = gx + o.dx, y = gy + o.dy;
                    if (g.cellPiece[x][y] != id || g.cellAnchorX[x][y] != gx || g.cellAnchorY[x][y] != gy)
                        return ::testing::AssertionFailure() << "piece at " << gx << "," << gy << " is torn";
                }
            }
        }
    // All 19 rows are compared, frame included, so a bit left behind by a removed piece shows up
    // too.
    for (int i = 0; i < 19; ++i)
        if (g.occupancy[i] != expected[i])
            return ::testing::AssertionFailure()
                   << "occupancy row " << i << " is " << std::hex << g.occupancy[i] << ", expected " << expected[i];
    if (g.placedCount != pieces)
        return ::testing::AssertionFailure() << "placedCount " << g.placedCount << " but " << pieces << " pieces";
    for (int k = 0; k < 19; ++k) {
        if (g.stock[k] < 0) return ::testing::AssertionFailure() << "stock of piece " << k << " is below 0";
        const std::int32_t start = g.mode == ModePlay ? g.stageStock[g.currentStage][k] : 40;
        // Pieces move between stock and field but their sum is fixed: in build mode 38 left means
        // 2 placed, since each kind starts at 40.
        if (g.stock[k] + onField[k] != start)
            return ::testing::AssertionFailure() << "stock of piece " << k << " is off";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult CounterShows(std::int32_t counter, std::int32_t n) {
    // Counter 10 lies in column 1, row 2, so its box starts at (134, 114). The hint counter has a
    // place of its own outside that grid.
    const std::int32_t left = counter == kHintCounter ? 220 : 86 * (counter / 8) + 48;
    const std::int32_t top = counter == kHintCounter ? 186 : 48 * (counter % 8) + 18;
    const COLORREF want = 0x800000 + static_cast<COLORREF>(n);
    for (std::int32_t y = top; y < top + 30; ++y)
        for (std::int32_t x = left; x < left + 30; ++x)
            if (const COLORREF got = ReadPixel(ImageBlockMenu, x, y); got != want)
                return ::testing::AssertionFailure()
                       << "counter " << counter << " at (" << x << ", " << y << ") shows colour " << std::hex << got
                       << ", not the digits " << std::dec << n;
    return ::testing::AssertionSuccess();
}

void TwoStageTest::SetUp() {
    // Must come first: LoadStages writes its file into the temporary directory created here.
    GameTest::SetUp();
    // The walls stay null in both stages, which WallRowValue turns into open rows.
    StageData a, b;
    a.stock[18] = 1;
    b.stock[17] = 2;
    LoadStages({a, b});
}
