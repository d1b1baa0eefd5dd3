// The game's own steps on a headless game (no presentation), each against memcpy of
// the bytes it must write: the copies it makes, clipped as CopyRegion clips them.
#include "app/form.h"
#include "bench/bench_support.h"
#include "core/field_bits.h"
#include "core/field_model.h"
#include "core/game_state.h"
#include "core/pieces.h"
#include "core/stage_clear.h"
#include "core/stage_start.h"
#include "draw/panes.h"
#include "stages/stage_file.h"

namespace {

// Copies onto the field pane (from workField, a sprite sheet or the banner), into
// workField, and a counter onto the block menu.
RowBlock ToPane(Rect r, std::int32_t srcW) { return CopyBlock(r, 364, 390, srcW); }
RowBlock ToWorkField(Rect r, std::int32_t srcW) { return CopyBlock(r, 639, 390, srcW); }
const RowBlock kCounter = CopyBlock(Rect{0, 0, 30, 30}, 257, 384, 300);

Rect Moved(const Rect& r, std::int32_t dx, std::int32_t dy) {
    return Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

std::size_t WallCount(const std::int32_t rows[13]) {
    std::size_t n = 0;
    for (int r = 0; r < 13; ++r) ForEachWallColumn(rows[r], [&](std::int32_t) { ++n; });
    return n;
}

// Pointer positions (pane pixels) of the two cells the ghost moves between.
constexpr std::int32_t kMoveX[2] = {156 + 13, 182 + 13};
constexpr std::int32_t kMoveY = 156 + 13;

std::vector<RowBlock> GhostMoveBlocks() {
    // EraseGhost: the ghost box from workField; DrawGhost: the outline's two parts.
    const std::int32_t ghostX = 26 * (kMoveX[1] / 26), ghostY = 26 * (kMoveY / 26);
    std::vector<RowBlock> blocks{ToPane(Rect{ghostX - 26, ghostY - 26, ghostX + 78, ghostY + 78}, 639)};
    for (const Rect& d : pieceSpriteDst[kBenchPiece]) blocks.push_back(ToPane(Moved(d, ghostX - 26, ghostY - 26), 260));
    return blocks;
}

void GhostMove(benchmark::State& state) {
    StartBenchGame();
    auto& g = GameState;
    g.heldPiece = kBenchPiece;
    g.handEmpty = 0;
    std::size_t i = 0;
    for (auto _ : state) {
        DispatchMouseMove(ImageMain.left + kMoveX[i & 1], ImageMain.top + kMoveY);
        ++i;
    }
    if (g.ghostX != 26 * (kMoveX[(i + 1) & 1] / 26)) state.SkipWithError("the ghost did not follow the pointer");
}

// The T placed with its anchor at grid (7, 8): the middle of the field, clear of walls.
constexpr std::int32_t kPlaceGx = 7, kPlaceGy = 8;

std::vector<RowBlock> PlacementBlocks() {
    // DrawPiece: two sprite parts into workField, then workField onto the pane;
    // the stock counter and the hint counter.
    std::vector<RowBlock> blocks;
    for (const Rect& d : pieceSpriteDst[kBenchPiece])
        blocks.push_back(ToWorkField(Moved(d, 26 * kPlaceGx - 52, 26 * kPlaceGy - 52), 260));
    blocks.push_back(ToPane(Rect{0, 0, 364, 390}, 639));
    blocks.push_back(kCounter);
    blocks.push_back(kCounter);
    return blocks;
}

void Placement(benchmark::State& state) {
    StartBenchGame();
    auto& g = GameState;
    g.heldPiece = kBenchPiece;
    g.handEmpty = 0;
    const std::int32_t x = 26 * (kPlaceGx - 1) + 13, y = 26 * (kPlaceGy - 1) + 13;
    for (auto _ : state) {
        DispatchMouseDown(MouseButton::Left, ImageMain.left + x, ImageMain.top + y);
        state.PauseTiming();
        if (g.placedCount != 1) {
            state.SkipWithError("the press placed no piece");
            break;
        }
        // Undo it, untimed, as a pick-up would: the piece back in stock and in hand.
        LiftPiece(kPlaceGx, kPlaceGy);
        g.placedCount = 0;
        g.handEmpty = 0;
        state.ResumeTiming();
    }
}

std::vector<RowBlock> StartStageBlocks() {
    // Layout into workField, one tile per wall, 19 stock counters and the hint
    // counter, workField onto the pane.
    std::vector<RowBlock> blocks{ToWorkField(Rect{0, 0, 374, 390}, 639)};
    for (std::size_t i = WallCount(kBenchWallRows); i > 0; --i) blocks.push_back(ToWorkField(Rect{0, 0, 26, 26}, 639));
    for (int i = 0; i < 20; ++i) blocks.push_back(kCounter);
    blocks.push_back(ToPane(Rect{0, 0, 374, 390}, 639));
    return blocks;
}

void StartStageFigure(benchmark::State& state) {
    StartBenchGame();
    for (auto _ : state) StartStage();
    if ((GameState.wallRows()[0] & kWallRowMask) != kBenchWallRows[0])
        state.SkipWithError("the stage's walls were not set");
}

std::vector<RowBlock> LoadStageFileBlocks() {
    // The stage image's pixels, thirty empty thumbnail cells, one 4 x 4 box per wall
    // of every stage.
    std::vector<RowBlock> blocks{CopyBlock(Rect{0, 0, 30, 71}, 30, 71, 30)};
    for (int i = 0; i < kStageCount; ++i) blocks.push_back(CopyBlock(Rect{0, 0, 52, 56}, 312, 280, 192));
    for (std::size_t i = kStageCount * WallCount(kBenchWallRows); i > 0; --i)
        blocks.push_back(CopyBlock(Rect{0, 0, 4, 4}, 312, 280, 312));
    return blocks;
}

void LoadStageFileFigure(benchmark::State& state) {
    const std::string path = StartBenchGame();
    for (auto _ : state) LoadStageFile(path);
    if (GameState.stageTotal[29] != 5) state.SkipWithError("the stage file was not read");
}

std::vector<RowBlock> ClearAnimationBlocks() {
    // The banner stamped into workField and the pane, then per frame the field onto
    // the pane and the four banners, clipped to the pane.
    const Rect home{69, 161, 296, 229};
    std::vector<RowBlock> blocks{ToWorkField(home, 227), ToPane(home, 227)};
    for (std::int32_t f = 0; f < 50; ++f) {
        blocks.push_back(ToPane(Rect{0, 0, 364, 390}, 639));
        for (const Rect& d : ClearBannerRects(f)) blocks.push_back(ToPane(d, 227));
    }
    return blocks;
}

void ClearAnimation(benchmark::State& state) {
    StartBenchGame();
    for (auto _ : state) PlayClearAnimation();
}

// Registers the figure and the memcpy of the bytes it must write.
void RegisterStep(const std::string& name, const std::vector<RowBlock>& blocks, void (*figure)(benchmark::State&)) {
    RegisterMemcpy("memcpy/" + name, blocks);
    RegisterFigure(name, {{name, "memcpy/" + name}}, figure);
}

}  // namespace

void RegisterHandlerBenchmarks() {
    RegisterStep("ghost_move", GhostMoveBlocks(), GhostMove);
    RegisterStep("placement", PlacementBlocks(), Placement);
    RegisterStep("start_stage", StartStageBlocks(), StartStageFigure);
    RegisterStep("load_stage_file", LoadStageFileBlocks(), LoadStageFileFigure);
    RegisterStep("clear_animation", ClearAnimationBlocks(), ClearAnimation);
}
