// CopyRegion of the two copies the game makes most: the whole field pane (every
// placement, stage start and clear-animation frame) and the ghost box (every pointer
// move with a piece in hand), in each copy mode.
//
// Each is measured against two memcpys of the same bytes: row by row between buffers
// with the surfaces' strides (what any rectangle copy has to do), and as one flat
// memcpy. The ratio of those two is a figure of its own: it shows how much of the gap
// to a flat memcpy no rectangle copy can close, which is why the figures against the
// flat memcpy have no target.
#include "bench/bench_support.h"
#include "draw/surface.h"

namespace {

struct CopyCase {
    const char* name;
    const char* box;  // "field" or "ghost"
    CopyMode mode;
    double target;
};

constexpr CopyCase kCases[] = {
    {"copy_srccopy_field", "field", SRCCOPY, 1.3},     {"copy_srcinvert_field", "field", SRCINVERT, 2.0},
    {"copy_srcpaint_field", "field", SRCPAINT, 2.0},   {"copy_srccopy_ghost", "ghost", SRCCOPY, 1.3},
    {"copy_srcinvert_ghost", "ghost", SRCINVERT, 2.0}, {"copy_srcpaint_ghost", "ghost", SRCPAINT, 2.0},
};

// workField (639 x 390) onto ImageMain (364 x 390): the whole pane, or the ghost box
// in the middle of the field.
Rect BoxOf(const std::string& box) { return box == "field" ? Rect{0, 0, 364, 390} : Rect{130, 130, 234, 234}; }

void CopyFigure(benchmark::State& state, const CopyCase& c) {
    Surface source = CreateSurface(639, 390);
    for (std::size_t i = 0; i < source.pixels.size(); ++i)
        source.pixels[i] = static_cast<COLORREF>(i * 2654435761u) & 0xFFFFFF;
    Surface pane = CreateSurface(364, 390);
    SetCopyMode(pane, c.mode);
    const Rect r = BoxOf(c.box);
    for (auto _ : state) {
        CopyRegion(pane, r, source, r);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(pane.pixels.data());
    const RowBlock b = CopyBlock(r, 364, 390, 639);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * b.rowBytes * b.rows));
}

}  // namespace

void RegisterSurfaceCopyBenchmarks() {
    for (const char* box : {"field", "ghost"}) {
        const std::string rows = std::string("memcpy/") + box + "_rows";
        const std::string flat = std::string("memcpy/") + box + "_flat";
        const std::vector<RowBlock> blocks{CopyBlock(BoxOf(box), 364, 390, 639)};
        RegisterMemcpy(rows, blocks, {{std::string("memcpy_rows_") + box + "_vs_flat", flat}});
        RegisterMemcpy(flat, {FlatBlock(blocks)});
    }
    for (const CopyCase& c : kCases) {
        const std::string box = c.box;
        RegisterFigure(c.name,
                       // Against one flat memcpy only informative: no copy row by row
                       // between real strides can reach it (memcpy itself does not).
                       {{c.name, "memcpy/" + box + "_rows", c.target},
                        {std::string(c.name) + "_vs_flat", "memcpy/" + box + "_flat", 0}},
                       [&c](benchmark::State& state) { CopyFigure(state, c); });
    }
}
