// Checking a tiling cell by cell against the free cells and piece by piece against the stock.
#include "author/tiling_check.h"

#include "core/field_bits.h"
#include "core/pieces.h"

// Marks each placement's four cells in an empty grid, refusing a cell that is off the field, not
// free or already marked, then compares the grid with the free cells so that gaps fail too. The
// stock check counts pieces only after this passes.
bool TilingCovers(const std::vector<SolverPlacement>& tiling, const FreeRows& free) {
    FreeRows covered{};
    for (const SolverPlacement& p : tiling) {
        if (p.piece < 0 || p.piece >= kPieceCount) return false;
        std::int32_t xs[4] = {p.gx, 0, 0, 0}, ys[4] = {p.gy, 0, 0, 0};
        for (int i = 0; i < 3; ++i) {
            xs[i + 1] = p.gx + pieceOffsets[p.piece][i].dx;
            ys[i + 1] = p.gy + pieceOffsets[p.piece][i].dy;
        }
        for (int i = 0; i < 4; ++i) {
            // Grid positions start at 2, so gx 2, gy 2 is column 0, row 0.
            const std::int32_t c = xs[i] - 2, r = ys[i] - 2;
            if (c < 0 || c >= kFieldColumns || r < 0 || r >= kFieldRows) return false;
            if (!IsFree(free[r], c) || IsFree(covered[r], c)) return false;
            MarkFree(covered[r], c);
        }
    }
    return covered == free;
}

bool TilingMatches(const std::vector<SolverPlacement>& tiling, const FreeRows& free,
                   const std::array<std::int32_t, kPieceCount>& stock) {
    if (!TilingCovers(tiling, free)) return false;
    std::array<std::int32_t, kPieceCount> used{};
    // TilingCovers has already refused piece numbers that would index outside used.
    for (const SolverPlacement& p : tiling) ++used[p.piece];
    return used == stock;
}
