/*
 * Looks for a stock of pieces that fills a figure in exactly one way. It starts from a random
 * tiling, takes the stock from its pieces and has the solver look for a second tiling. If there is
 * one, the pieces on which the two differ, and some neighbours, are lifted and their cells tiled
 * afresh, and the next round tests the new stock. The draws come from the caller's generator, so
 * adding or reordering them changes which stages come out.
 */
#include "tools/stagegen/unique_tiling.h"

#include "author/first_cell_search.h"
#include "core/pieces.h"
#include "tools/stagegen/random_tiling.h"

namespace {

constexpr std::int64_t kTilerBudget = 200000;

void AddCells(FreeRows& rows, const SolverPlacement& p) {
    // Grid positions start at 2, so an anchor at gx 2, gy 2 is bit 0 of row 0. The anchor's cell
    // is set here and the piece's offsets add to it.
    rows[p.gy - 2] = static_cast<std::uint16_t>(rows[p.gy - 2] | (1u << (p.gx - 2)));
    for (const Offset& o : pieceOffsets[p.piece])
        rows[p.gy - 2 + o.dy] = static_cast<std::uint16_t>(rows[p.gy - 2 + o.dy] | (1u << (p.gx - 2 + o.dx)));
}

bool Touches(const FreeRows& region, const SolverPlacement& p) {
    FreeRows cells{};
    AddCells(cells, p);
    for (std::int32_t r = 0; r < kFieldRows; ++r) {
        // Shifting by one gives the cells to the left and right; the rows above and below follow.
        // Only shared edges count, not corners.
        std::uint32_t around = (cells[r] << 1) | (cells[r] >> 1);
        if (r > 0) around |= cells[r - 1];
        if (r + 1 < kFieldRows) around |= cells[r + 1];
        if (around & region[r]) return true;
    }
    return false;
}

bool SamePlacement(const SolverPlacement& a, const SolverPlacement& b) {
    return a.piece == b.piece && a.gx == b.gx && a.gy == b.gy;
}

bool Contains(const std::vector<SolverPlacement>& tiling, const SolverPlacement& p) {
    for (const SolverPlacement& q : tiling)
        if (SamePlacement(p, q)) return true;
    return false;
}

}  // namespace

bool FindUniqueTiling(const FreeRows& figure, std::mt19937& random, const UniqueTilingLimits& limits,
                      UniqueTiling& out) {
    std::vector<SolverPlacement> tiling;
    if (!RandomTiling(figure, random, kTilerBudget, {}, tiling)) return false;

    for (std::int32_t round = 0; round < limits.rounds; ++round) {
        std::array<std::int32_t, kPieceCount> stock{};
        for (const SolverPlacement& p : tiling) ++stock[p.piece];
        const SolverResult result = SolveFirstFreeCell(figure, stock, 2, limits.solverNodes);
        // Out of budget, a count of one would prove nothing, so the whole attempt ends. out is
        // written only on success.
        if (!result.complete) return false;
        if (result.tilings == 1) {
            out.tiling = tiling;
            out.stock = stock;
            out.nodes = result.nodes;
            return true;
        }
        // The other tiling; ours is one of the two found.
        const std::vector<SolverPlacement>* other = &result.found[0];
        for (const auto& found : result.found) {
            // Both tilings use the same stock and so have equally many pieces; finding every piece
            // of one in ours therefore means they are the same.
            bool same = true;
            for (const SolverPlacement& p : found) same = same && Contains(tiling, p);
            if (!same) other = &found;
        }
        // Lay afresh the pieces that the other tiling moves, and a ring of neighbours.
        std::vector<char> redo(tiling.size(), 0);
        FreeRows region{};
        for (std::size_t i = 0; i < tiling.size(); ++i)
            if (!Contains(*other, tiling[i])) {
                redo[i] = 1;
                AddCells(region, tiling[i]);
            }
        const std::int32_t rings = 1 + static_cast<std::int32_t>(random() % 2);
        for (std::int32_t ring = 0; ring < rings; ++ring) {
            // The ring is measured against this copy, so a piece added in this pass cannot pull in
            // its own neighbours until the next.
            const FreeRows before = region;
            for (std::size_t i = 0; i < tiling.size(); ++i)
                if (!redo[i] && random() % 2 == 0 && Touches(before, tiling[i])) {
                    redo[i] = 1;
                    AddCells(region, tiling[i]);
                }
        }
        std::vector<SolverPlacement> kept;
        std::array<std::int32_t, kPieceCount> used{};
        for (std::size_t i = 0; i < tiling.size(); ++i)
            if (!redo[i]) {
                kept.push_back(tiling[i]);
                ++used[tiling[i].piece];
            }
        std::vector<SolverPlacement> fill;
        // A failed refill leaves the tiling as it was and uses up a round; the generator has moved
        // on, so the next ring may differ.
        if (!RandomTiling(region, random, kTilerBudget, used, fill)) continue;
        kept.insert(kept.end(), fill.begin(), fill.end());
        tiling = kept;
    }
    return false;
}
