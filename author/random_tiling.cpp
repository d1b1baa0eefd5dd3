// Random tilings of a field, grown piece by piece from the first free cell.
#include "author/random_tiling.h"

#include <algorithm>
#include <array>
#include <bit>

#include "author/first_cell_shapes.h"
#include "core/field_bits.h"

namespace {

// Builds one random tiling by depth-first search with backtracking. Each call of Fill covers the
// first free cell in reading order, then recurses on what is left. The calls share the free cells,
// use counts and path, so a failed attempt must undo all three.
struct Filler {
    FreeRows free;
    std::mt19937& random;
    std::int64_t budget;
    std::int64_t nodes = 0;
    std::array<std::int32_t, kPieceCount> used{};
    std::vector<SolverPlacement> path;

    bool Fill() {
        if (++nodes > budget) return false;
        std::int32_t r = 0;
        while (r < kFieldRows && free[r] == 0) ++r;
        if (r == kFieldRows) return true;
        const std::int32_t c = FirstFreeColumn(free[r]);

        // Least used kinds first, ties and near-ties broken at random.
        std::array<std::pair<std::uint32_t, std::int32_t>, kPieceCount> order;
        // A use weighs 4 against a random 0 to 5, so a kind used once (4 to 9) can precede an
        // unused one, but a kind used twice (8 or more) cannot.
        for (std::int32_t k = 0; k < kPieceCount; ++k)
            order[k] = {static_cast<std::uint32_t>(used[k]) * 4 + random() % 6, k};
        std::sort(order.begin(), order.end());

        for (const auto& [key, k] : order) {
            const FirstCellShape& shape = FirstCellShapes()[k];
            bool fits = true;
            // No test for y < 0: the offsets run from the piece's first cell in reading order, so
            // only x can go backwards.
            for (int i = 0; i < 4 && fits; ++i) {
                const std::int32_t x = c + shape.dx[i], y = r + shape.dy[i];
                fits = x >= 0 && x < kFieldColumns && y < kFieldRows && IsFree(free[y], x);
            }
            if (!fits) continue;
            for (int i = 0; i < 4; ++i) MarkTaken(free[r + shape.dy[i]], c + shape.dx[i]);
            if (RegionsFitPieces(free)) {
                ++used[k];
                // Placement coordinates are field coordinates plus 2.
                path.push_back({k, c + shape.anchorDx + 2, r + shape.anchorDy + 2});
                if (Fill()) return true;
                path.pop_back();
                --used[k];
            }
            for (int i = 0; i < 4; ++i) MarkFree(free[r + shape.dy[i]], c + shape.dx[i]);
            // Out of budget, every caller up the stack stops too.
            if (nodes > budget) return false;
        }
        return false;
    }
};

}  // namespace

// False means either no tiling or a spent budget; `tiling` is then left unchanged.
bool RandomTiling(const FreeRows& free, std::mt19937& random, std::int64_t budget,
                  const std::array<std::int32_t, kPieceCount>& usedBefore, std::vector<SolverPlacement>& tiling) {
    Filler filler{free, random, budget, 0, usedBefore, {}};
    if (!filler.Fill()) return false;
    tiling = filler.path;
    return true;
}
