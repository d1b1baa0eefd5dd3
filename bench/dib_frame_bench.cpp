// The Win32 window's frame: what the window composes for each frame it presents
// (platform/dib_pixels.h, DibFrame), against a flat memcpy of the whole frame's bytes.
// The frames are those of a stretch of real play, recorded from the game's own handlers:
// the panes each frame changed are changed again, in the same order, and composed as
// the window composes them.
#include <array>
#include <vector>

#include "app/form.h"
#include "bench/bench_support.h"
#include "core/game_state.h"
#include "core/stage_clear.h"
#include "draw/pane_changes.h"
#include "draw/panes.h"
#include "platform/dib_pixels.h"

namespace {

// The panes one presented frame had new pixels in (stacking index).
using FrameChanges = std::array<bool, kPaneCount>;

// Stands in for the window: notes, for every present that would change the screen,
// which panes changed.
class FrameRecorder final : public Platform {
public:
    void Present() override {
        if (!seen.ScreenChanged()) return;
        FrameChanges changed{};
        for (int i = 0; i < kPaneCount; ++i) changed[i] = seen.PixelsChanged(i);
        frames.push_back(changed);
        seen.MarkShown();
    }
    void ShowMessageBox(const std::string&, const std::string&) override {}
    void ShowErrorBox(const std::string&) override {}
    std::optional<std::string> RunOpenDialog(const DialogStart&) override { return std::nullopt; }
    std::optional<std::string> RunSaveDialog(const DialogStart&) override { return std::nullopt; }

    std::vector<FrameChanges> frames;

private:
    PaneChanges seen;
};

// A piece carried across the field cell by cell (its ghost following the pointer),
// placed (the field and the counters on the block menu), then the stage clear's fifty
// frames: nearly every frame the window shows in play is one of these.
std::vector<FrameChanges> RecordPlay() {
    StartBenchGame();
    FrameRecorder recorder;
    SetCurrentPlatform(&recorder);
    recorder.Present();  // the screen as the stage starts
    recorder.frames.clear();
    auto& g = GameState;
    g.heldPiece = kBenchPiece;
    g.handEmpty = 0;
    constexpr std::int32_t kRow = 8, kPlaceColumn = 7;
    for (std::int32_t gx = 1; gx <= kPlaceColumn; ++gx)
        DispatchMouseMove(ImageMain.left + 26 * (gx - 1) + 13, ImageMain.top + 26 * (kRow - 1) + 13);
    DispatchMouseDown(MouseButton::Left, ImageMain.left + 26 * (kPlaceColumn - 1) + 13,
                      ImageMain.top + 26 * (kRow - 1) + 13);
    const bool placed = g.placedCount == 1;
    PlayClearAnimation();
    recorder.Present();
    StartBenchGame();  // back on the bench's own platform
    if (!placed) recorder.frames.clear();
    return recorder.frames;
}

// One frame a round: the frame's panes get new pixels (as drawing into them does) and
// the window's frame takes them.
void ComposeFrames(benchmark::State& state, const std::vector<FrameChanges>& frames) {
    if (frames.empty()) {
        state.SkipWithError("the recorded play presented no frame");
        return;
    }
    std::size_t both = 0;
    for (const FrameChanges& f : frames) both += f[1] && f[2];
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["frames_both"] = static_cast<double>(both);
    DibFrame frame;
    frame.Update();  // the whole client area, as when the window is first shown
    std::size_t next = 0;
    for (auto _ : state) {
        const FrameChanges& changed = frames[next];
        next = next + 1 == frames.size() ? 0 : next + 1;
        for (int i = 0; i < kPaneCount; ++i)
            if (changed[i]) ++PaneByStackIndex(i)->version;
        if (!frame.Update()) {
            state.SkipWithError("a recorded frame changed nothing");
            break;
        }
        benchmark::DoNotOptimize(frame.Pixels());
    }
}

}  // namespace

void RegisterDibFrameBenchmarks() {
    const std::size_t frameBytes = static_cast<std::size_t>(kClientWidth) * kClientHeight * 4;
    RegisterMemcpy("memcpy_dib_frame", {RowBlock{frameBytes, 1, frameBytes, frameBytes}});
    RegisterFigure("dib_frame_compose", {{"dib_frame_compose_vs_memcpy", "memcpy_dib_frame", 1.3}},
                   [](benchmark::State& state) {
                       const std::vector<FrameChanges> frames = RecordPlay();
                       StartBenchGame();
                       ComposeFrames(state, frames);
                   });
    // The heaviest frame of play: the field and the block menu both new (a placement).
    RegisterFigure("dib_frame_both_panes", {{"dib_frame_both_panes_vs_memcpy", "memcpy_dib_frame", 0}},
                   [](benchmark::State& state) {
                       StartBenchGame();
                       FrameChanges both{};
                       for (int i = 0; i < kPaneCount; ++i) both[i] = PaneByStackIndex(i)->visible;
                       ComposeFrames(state, {both});
                   });
}
