// The reference search: always branches on the first free cell, with no cuts.
#include "tests/support/first_cell_search.h"

#include <algorithm>
#include <bit>

#include "author/first_cell_shapes.h"
#include "core/field_bits.h"

namespace {

// The closed region of `rest` that holds the lowest free bit of row r0; rows above
// r0 hold nothing of `rest`.
FreeRows FillRegion(const FreeRows& rest, std::int32_t r0) {
    FreeRows region{};
    // Isolates the lowest set bit as the seed: 0b0110 & -0b0110 gives 0b0010. A zero row would
    // give an empty region, so the caller must pass a row that still holds a free bit.
    region[r0] = static_cast<std::uint16_t>(rest[r0] & -rest[r0]);
    bool changed = true;
    while (changed) {
        changed = false;
        // The first pass runs downwards and the second from the last row back up to r0, so one
        // round carries cells both ways. A region that winds back on itself needs further rounds,
        // hence the outer loop.
        for (int pass = 0; pass < 2; ++pass) {
            for (std::int32_t i = r0; i < kFieldRows; ++i) {
                const std::int32_t r = pass == 0 ? i : kFieldRows - 1 - (i - r0);
                std::uint32_t m = region[r];
                if (r > 0) m |= region[r - 1];
                if (r + 1 < kFieldRows) m |= region[r + 1];
                m &= rest[r];
                // Spreads sideways one column per step until the row stops growing. Masking with
                // rest[r] stops the spread at walls and keeps m within 16 bits.
                for (std::uint32_t before = 0; before != m;) {
                    before = m;
                    m |= ((m << 1) | (m >> 1)) & rest[r];
                }
                if (m != region[r]) {
                    region[r] = static_cast<std::uint16_t>(m);
                    changed = true;
                }
            }
        }
    }
    return region;
}

// Works on its own copy and peels off one region at a time, so the rows above r0 are already
// empty, as FillRegion requires. A region of 6 cells cannot be filled by four-cell pieces. Passing
// is necessary for a tiling but does not prove that one exists.
bool RegionsFit(FreeRows rest) {
    for (std::int32_t r0 = 0; r0 < kFieldRows; ++r0) {
        while (rest[r0] != 0) {
            const FreeRows region = FillRegion(rest, r0);
            std::int32_t size = 0;
            for (std::int32_t r = r0; r < kFieldRows; ++r) {
                size += std::popcount(static_cast<std::uint32_t>(region[r]));
                rest[r] = static_cast<std::uint16_t>(rest[r] & ~region[r]);
            }
            if (size % 4 != 0) return false;
        }
    }
    return true;
}

// State shared by the whole recursion. Visit puts free, stock and path back after each branch,
// while result keeps accumulating.
struct Search {
    FreeRows free;
    std::array<std::int32_t, kPieceCount> stock;
    std::int32_t limit;
    std::int64_t maxNodes;
    SolverResult result;
    std::vector<SolverPlacement> path;

    // Returns false to stop the whole search.
    bool Visit() {
        // Tested before counting: with maxNodes 1 the first position is visited and the second one
        // stops the search.
        if (maxNodes > 0 && result.nodes >= maxNodes) {
            result.complete = false;
            return false;
        }
        ++result.nodes;
        std::int32_t r = 0;
        while (r < kFieldRows && free[r] == 0) ++r;
        // Stock needs no check here, because SolveFirstFreeCell has already matched the piece
        // total to the free cells.
        if (r == kFieldRows) {
            result.found.push_back(path);
            return ++result.tilings < limit;
        }
        // Some piece must cover this cell, so trying each stocked piece on it misses no tiling and
        // reaches none twice.
        const std::int32_t c = FirstFreeColumn(free[r]);
        for (std::int32_t k = 0; k < kPieceCount; ++k) {
            if (stock[k] <= 0) continue;
            const FirstCellShape& shape = FirstCellShapes()[k];
            bool fits = true;
            for (int i = 0; i < 4 && fits; ++i) {
                const std::int32_t x = c + shape.dx[i], y = r + shape.dy[i];
                fits = x >= 0 && x < kFieldColumns && y < kFieldRows && IsFree(free[y], x);
            }
            if (!fits) continue;
            for (int i = 0; i < 4; ++i) MarkTaken(free[r + shape.dy[i]], c + shape.dx[i]);
            bool go = true;
            if (RegionsFit(free)) {
                --stock[k];
                path.push_back({k, c + shape.anchorDx + 2, r + shape.anchorDy + 2});
                go = Visit();
                path.pop_back();
                ++stock[k];
            }
            // Undone even when the search is stopping, so the caller's view of the field stays
            // consistent.
            for (int i = 0; i < 4; ++i) MarkFree(free[r + shape.dy[i]], c + shape.dx[i]);
            if (!go) return false;
        }
        return true;
    }
};

}  // namespace

SolverResult SolveFirstFreeCell(const FreeRows& free, const std::array<std::int32_t, kPieceCount>& stock,
                                std::int32_t limit, std::int64_t maxNodes) {
    Search search{};
    for (std::int32_t r = 0; r < kFieldRows; ++r) search.free[r] = FieldFreeBits(free[r]);
    search.stock = stock;
    search.limit = std::max(limit, 1);
    search.maxNodes = maxNodes;

    std::int64_t total = 0;
    for (std::int32_t t : stock) {
        if (t < 0) return search.result;
        total += t;
    }
    // Every piece in stock has to be used, so 5 pieces need exactly 20 free cells.
    if (total * 4 != CountFreeCells(search.free)) return search.result;
    if (!RegionsFit(search.free)) {
        search.result.nodes = 1;
        return search.result;
    }
    search.Visit();
    // Undecided wins even if tilings were found before the node cap; stopping at the limit leaves
    // complete alone and gives Found.
    search.result.verdict = !search.result.complete     ? SolverVerdict::Undecided
                            : search.result.tilings > 0 ? SolverVerdict::Found
                                                        : SolverVerdict::None;
    return search.result;
}
