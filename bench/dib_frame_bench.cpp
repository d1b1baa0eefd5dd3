// The Win32 window's frame: the client area composed as one 32-bit frame in the game's
// own pixel order (platform/dib_pixels.h), done once for each frame it presents.
// Measured against a flat memcpy of the frame's bytes: a frame with no conversion costs
// about that copy. The goal is 1.3; the figure stays informative until it is met (the
// composition copies each row in pieces, one for each pane it crosses).
#include "bench/bench_support.h"
#include "draw/panes.h"
#include "platform/dib_pixels.h"

void RegisterDibFrameBenchmarks() {
    const std::size_t frameBytes = static_cast<std::size_t>(kClientWidth) * kClientHeight * 4;
    RegisterMemcpy("memcpy_dib_frame", {RowBlock{frameBytes, 1, frameBytes, frameBytes}});
    RegisterFigure("dib_frame_compose", {{"dib_frame_compose_vs_memcpy", "memcpy_dib_frame", 0}},
                   [](benchmark::State& state) {
                       StartBenchGame();
                       std::vector<std::uint32_t> frame;
                       for (auto _ : state) {
                           ComposeDibFrame(frame);
                           benchmark::DoNotOptimize(frame.data());
                       }
                   });
}
