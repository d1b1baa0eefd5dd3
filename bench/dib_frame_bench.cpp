// The Win32 window's one conversion: the client area composed as 32-bit DIB pixels,
// red and blue traded (platform/dib_pixels.h), done once for each frame it presents.
// Measured against a flat memcpy of the frame's bytes: what a copy with no conversion
// at all would cost.
#include "bench/bench_support.h"
#include "draw/panes.h"
#include "platform/dib_pixels.h"

void RegisterDibFrameBenchmarks() {
    const std::size_t frameBytes = static_cast<std::size_t>(kClientWidth) * kClientHeight * 4;
    RegisterMemcpy("memcpy_dib_frame", {RowBlock{frameBytes, 1, frameBytes, frameBytes}});
    RegisterFigure("dib_frame_compose", {{"dib_frame_compose", "memcpy_dib_frame", 0}}, [](benchmark::State& state) {
        StartBenchGame();
        std::vector<std::uint32_t> frame;
        for (auto _ : state) {
            ComposeDibFrame(frame);
            benchmark::DoNotOptimize(frame.data());
        }
    });
}
