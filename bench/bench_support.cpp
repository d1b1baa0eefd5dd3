// What the benchmarks share: the headless game, the figures' labels, the memcpy baselines.
#include "bench/bench_support.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "app/form.h"
#include "core/game_state.h"
#include "core/stage_start.h"
#include "draw/bmp_file.h"
#include "draw/headless_platform.h"
#include "draw/panes.h"
#include "stages/stage_file.h"
#include "stages/stage_image.h"

// Sets up the headless game the benchmarks run on, and registers benchmarks with their memcpy
// baselines. A copy's clipped size and strides go into a RowBlock; RegisterMemcpy sizes two
// buffers from such blocks and times the copies through RegisterFigure, which attaches the encoded
// ratios as a label. StartBenchGame resets the shared game state, fills the sheets with patterns
// and loads a stage file that later calls reuse.
RowBlock CopyBlock(Rect r, std::int32_t dstW, std::int32_t dstH, std::int32_t srcW) {
    const std::int32_t x0 = std::max(0, r.left), x1 = std::min(dstW, r.right);
    const std::int32_t y0 = std::max(0, r.top), y1 = std::min(dstH, r.bottom);
    // Returning here keeps a negative width or height from turning into a huge size_t.
    if (x0 >= x1 || y0 >= y1) return RowBlock{0, 0, 0, 0};
    return RowBlock{static_cast<std::size_t>(x1 - x0) * sizeof(COLORREF), static_cast<std::size_t>(y1 - y0),
                    static_cast<std::size_t>(srcW) * sizeof(COLORREF),
                    static_cast<std::size_t>(dstW) * sizeof(COLORREF)};
}

// Stride gaps are left out: blocks of 100 bytes by 3 rows and 40 bytes by 5 rows become one row of
// 500 bytes.
RowBlock FlatBlock(const std::vector<RowBlock>& blocks) {
    std::size_t total = 0;
    for (const RowBlock& b : blocks) total += b.rowBytes * b.rows;
    return RowBlock{total, 1, total, total};
}

namespace {

std::string EncodeRatios(const std::vector<Ratio>& ratios) {
    std::string label;
    for (const Ratio& r : ratios) {
        char target[32] = "-";
        if (r.target > 0) std::snprintf(target, sizeof target, "%g", r.target);
        // bench/ratios.py splits the label at spaces and reads name=baseline@target.
        for (const std::string& part : {r.name, r.baseline})
            if (part.empty() || part.find_first_of(" \t=@") != std::string::npos) {
                std::fprintf(stderr, "bench: \"%s\" cannot stand in a figure's label (no spaces, '=' or '@')\n",
                             part.c_str());
                std::exit(2);
            }
        label += (label.empty() ? "" : " ") + r.name + "=" + r.baseline + "@" + target;
    }
    return label;
}

}  // namespace

benchmark::internal::Benchmark* RegisterFigure(const std::string& name, std::vector<Ratio> ratios,
                                               std::function<void(benchmark::State&)> figure) {
    // The ratios are encoded at registration, so a bad name ends the program before this benchmark
    // is timed. The label is set after figure returns and replaces one that figure set itself.
    return benchmark::RegisterBenchmark(name.c_str(), [figure, label = EncodeRatios(ratios)](benchmark::State& state) {
        figure(state);
        state.SetLabel(label);
    });
}

void RegisterMemcpy(const std::string& name, std::vector<RowBlock> blocks, std::vector<Ratio> ratios) {
    std::size_t srcSize = 0, dstSize = 0, total = 0;
    for (const RowBlock& b : blocks) {
        // rows is unsigned, so rows - 1 would wrap round for the empty block CopyBlock can return.
        if (b.rows == 0) continue;
        // The last row needs only its own bytes, not a full stride: 3 rows of 40 bytes at stride
        // 100 need 2 * 100 + 40 = 240. Blocks all start at offset 0, so the largest one sets the
        // buffer size.
        srcSize = std::max(srcSize, (b.rows - 1) * b.srcStride + b.rowBytes);
        dstSize = std::max(dstSize, (b.rows - 1) * b.dstStride + b.rowBytes);
        total += b.rowBytes * b.rows;
    }
    RegisterFigure(name, std::move(ratios), [blocks, srcSize, dstSize, total](benchmark::State& state) {
        std::vector<unsigned char> from(srcSize, 0x5A), to(dstSize);
        unsigned char* src = from.data();
        unsigned char* dst = to.data();
        for (auto _ : state) {
            // Together with ClobberMemory this keeps the compiler from dropping copies whose
            // result is never read.
            benchmark::DoNotOptimize(src);
            benchmark::DoNotOptimize(dst);
            for (const RowBlock& b : blocks)
                for (std::size_t j = 0; j < b.rows; ++j)
                    std::memcpy(dst + j * b.dstStride, src + j * b.srcStride, b.rowBytes);
            benchmark::ClobberMemory();
        }
        state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * total));
    });
}

const std::int32_t kBenchWallRows[13] = {
    0x6018, 0x4008, 0, 0, 0, 0x4008, 0x4008, 0, 0, 0, 0, 0x4008, 0x6018,
};

namespace {

// The same arguments give the same picture on every run: base 0x010000 at x 1, y 1 adds 7 + 131 =
// 138, giving 0x01008A.
Surface Pattern(std::int32_t w, std::int32_t h, COLORREF base) {
    Surface s = CreateSurface(w, h);
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x)
            s.pixels[static_cast<std::size_t>(y) * w + x] =
                (base + static_cast<COLORREF>((x * 7 + y * 131) & 0xFFFF)) & 0xFFFFFF;
    return s;
}

// The bench's scratch folder, removed when the program ends.
struct ScratchDir {
    std::string path;
    ScratchDir() {
        // mkdtemp replaces the X's in place, so the name must be a writable array.
        char name[] = "/tmp/kvadrel-bench-XXXXXX";
        if (const char* d = ::mkdtemp(name)) path = d;
    }
    ~ScratchDir() {
        // With an error_code, a failed removal is ignored instead of throwing out of the
        // destructor.
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

std::string WriteBenchStageFile() {
    // Made on the first call and destroyed at normal program exit, so the file lasts across
    // restarts of the bench game.
    static ScratchDir dir;
    const std::string path = dir.path + "/stages.bmp";
    if (std::filesystem::exists(path)) return path;
    Surface img = CreateSurface(kStageImageWidth, kStageImageHeight);
    StageTables stage;
    for (std::int32_t r = 0; r < kFieldRows; ++r) stage.wallRows[r] = kBenchWallRows[r];
    stage.stock[kBenchPiece] = 5;
    for (std::int32_t s = 0; s < kStageCount; ++s) WriteStageColumnValues(img, s, EncodeStageColumn(stage));
    SaveBitmapFile(img, path);
    return path;
}

HeadlessPlatform benchPlatform;

}  // namespace

std::string StartBenchGame() {
    ResetGameState();
    ClearQuitRequest();
    CreatePanes();
    HidePane(ImageTitle);
    // Assigned in place, so each restart gets a fresh platform at the same address.
    benchPlatform = HeadlessPlatform{};
    SetCurrentPlatform(&benchPlatform);

    auto& g = GameState;
    g.layoutSheet = Pattern(639, 390, 0x010000);
    g.workField = g.layoutSheet;
    g.blockSheet = Pattern(260, 260, 0x200000);
    g.emptyBlockSheet = Pattern(260, 260, 0x400000);
    g.miscSheet = Pattern(192, 104, 0x600000);
    g.digitSheet = Pattern(300, 300, 0x800000);
    g.clearSheet = Pattern(227, 68, 0xA00000);
    g.titleSheet = Pattern(639, 390, 0xC00000);
    g.thumbSheet = CreateSurface(312, 280);
    g.stageImage = CreateSurface(0, 0);

    const std::string path = WriteBenchStageFile();
    LoadStageFile(path);
    g.currentStage = 0;
    g.mode = ModePlay;
    StartStage();
    return path;
}
