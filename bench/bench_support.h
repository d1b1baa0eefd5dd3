// What the benchmarks share: a headless game on patterned art, the bytes a routine
// must touch, and the memcpy of those bytes that every figure is measured against.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "draw/surface.h"

// One rectangle copy as memcpy does it at best: `rows` copies of `rowBytes` between
// buffers laid out with the real source's and destination's row strides.
struct RowBlock {
    std::size_t rowBytes, rows, srcStride, dstStride;
};

// The block of a copy onto rect r of a dstW x dstH surface (clipped as CopyRegion
// clips) from a source srcW pixels wide.
RowBlock CopyBlock(Rect r, std::int32_t dstW, std::int32_t dstH, std::int32_t srcW);

// The same bytes as one flat block: a single memcpy.
RowBlock FlatBlock(const std::vector<RowBlock>& blocks);

// One line of the ratio script's output: `name` is this benchmark's time divided by
// the time of `baseline` (another benchmark's name); target 0 means none.
struct Ratio {
    std::string name;
    std::string baseline;
    double target = 0;
};

// A figure: a benchmark whose ratios the script prints. The ratios travel in the
// benchmark's label, so the program describes its own output.
benchmark::internal::Benchmark* RegisterFigure(const std::string& name, std::vector<Ratio> ratios,
                                               std::function<void(benchmark::State&)> figure);

// The memcpy of these blocks between two cache-warm buffers, as a benchmark of its own.
void RegisterMemcpy(const std::string& name, std::vector<RowBlock> blocks, std::vector<Ratio> ratios = {});

// The wall rows of the stage that the handler figures play: a 16-cell wall ring
// around the middle of the field, and the middle left free for pieces.
extern const std::int32_t kBenchWallRows[13];
constexpr std::int32_t kBenchPiece = 8;  // T, pointing up

// A headless game as after start-up: patterned art of the real art's sizes, the
// three panes, a stage file of thirty copies of the bench stage read through
// LoadStageFile, stage 0 started in ModePlay. Returns the stage file's path.
std::string StartBenchGame();
