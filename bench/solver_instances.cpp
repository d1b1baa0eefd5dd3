// The solver benchmarks' instance families, made from fixed seeds.
#include "bench/solver_instances.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <random>

#include "author/first_cell_shapes.h"
#include "core/field_bits.h"

namespace {

// Builds the fields and piece stocks that the solver benchmarks run on, grouped into named
// families. Most stocks start from a tiling that RandomTiler finds, so at least one solution is
// known to exist; SwapOnePiece then turns such a stock into a near neighbour that may have none.
// Each function that draws at random seeds one generator and passes it by reference through all
// its steps. The order and number of draws are therefore part of the result: an added, removed or
// moved draw changes the instances made after it.
constexpr std::uint32_t kSeed = 20261214;

// A random tiling of `free` by any pieces, laid on the first free cell in reading order
// with the kinds tried in an order drawn by `weight` (kinds used less often first when
// `balance` is set). Returns the stock it used, or nothing after `budget` positions.
struct RandomTiler {
    std::mt19937& random;
    std::array<double, kPieceCount> weight;
    bool balance;
    // Counts down once per call of Fill over the whole search, not per depth; below zero the
    // search gives up.
    std::int64_t budget;
    std::array<std::int32_t, kPieceCount> used{};
    FreeRows free{};

    // Depth-first search: covers the first free cell with one piece, then calls itself for the
    // rest. On true, `used` holds the finished stock and `free` is empty; on false, both are back
    // as they were at the call, which the caller's next attempt relies on.
    bool Fill() {
        if (--budget < 0) return false;
        std::int32_t r = 0;
        while (r < kFieldRows && free[r] == 0) ++r;
        if (r == kFieldRows) return true;
        const std::int32_t c = FirstFreeColumn(free[r]);
        std::array<std::pair<double, std::int32_t>, kPieceCount> order;
        for (std::int32_t k = 0; k < kPieceCount; ++k) {
            // Drawn even for kinds of weight 0, so each position takes the same number of draws.
            // The key is exponentially distributed with the weight as its rate: a draw of 0.5
            // gives about 0.69 at weight 1 and 0.12 at weight 6. The 1e-12 keeps the logarithm
            // finite when the draw is 0.
            const double draw = std::uniform_real_distribution<double>(0, 1)(random);
            // Smaller keys first: a heavy weight draws small keys more often.
            double key = weight[k] > 0 ? -std::log(draw + 1e-12) / weight[k] : HUGE_VAL;
            // A kind already laid three times gets 3 added, which usually puts it behind a kind
            // not yet used, as an unweighted key averages 1.
            if (balance) key += used[k];
            order[k] = {key, k};
        }
        std::sort(order.begin(), order.end());
        for (const auto& [key, k] : order) {
            if (weight[k] <= 0) continue;  // a kind left out of the stock
            // The piece's cell that lands on (c, r) is its first in reading order.
            const FirstCellShape& shape = FirstCellShapes()[k];
            bool fits = true;
            std::int32_t cx[4], cy[4];
            for (int i = 0; i < 4; ++i) {
                cx[i] = c + shape.dx[i];
                cy[i] = r + shape.dy[i];
                // The row is tested before free[cy[i]] is read, so a piece hanging over the bottom
                // never indexes past the array. No test for a negative row is needed, since no
                // cell of a piece precedes its first in reading order.
                fits = fits && cx[i] >= 0 && cx[i] < kFieldColumns && cy[i] < kFieldRows && (free[cy[i]] >> cx[i] & 1);
            }
            if (!fits) continue;
            for (int i = 0; i < 4; ++i) free[cy[i]] = static_cast<std::uint16_t>(free[cy[i]] & ~(1u << cx[i]));
            // Drops a placement at once when the cells left cannot pass the region test, before
            // any budget is spent below it.
            if (RegionsFitPieces(free)) {
                ++used[k];
                if (Fill()) return true;
                --used[k];
            }
            for (int i = 0; i < 4; ++i) free[cy[i]] = static_cast<std::uint16_t>(free[cy[i]] | (1u << cx[i]));
            // Checked after the piece is lifted, so giving up also leaves `free` restored; without
            // it every level would go on trying its remaining kinds in vain.
            if (budget < 0) return false;
        }
        return false;
    }
};

// False means that no tiling was found within 200000 positions, not that none exists. `stock` is
// then untouched, but the generator has still advanced.
bool RandomStock(const FreeRows& free, std::mt19937& random, const std::array<double, kPieceCount>& weight,
                 bool balance, std::array<std::int32_t, kPieceCount>& stock) {
    RandomTiler tiler{random, weight, balance, 200000};
    tiler.free = free;
    if (!tiler.Fill()) return false;
    stock = tiler.used;
    return true;
}

// The stock with one piece of a kind it holds replaced by a piece of another kind.
std::array<std::int32_t, kPieceCount> SwapOnePiece(std::array<std::int32_t, kPieceCount> stock, std::mt19937& random) {
    std::int32_t from;
    // Needs a stock with at least one piece, or this loop never ends.
    do from = static_cast<std::int32_t>(random() % kPieceCount);
    while (stock[from] == 0);
    std::int32_t to;
    do to = static_cast<std::int32_t>(random() % kPieceCount);
    while (to == from);
    // The total stays the same, so the stock still covers the same number of cells.
    --stock[from];
    ++stock[to];
    return stock;
}

// The top `height` rows free and the rest closed; `height` must not exceed kFieldRows.
FreeRows Rectangle(std::int32_t height) {
    FreeRows free{};
    for (std::int32_t r = 0; r < height; ++r) free[r] = kFreeRowMask;
    return free;
}

std::array<double, kPieceCount> EvenWeights() {
    std::array<double, kPieceCount> w;
    w.fill(1.0);
    return w;
}

std::array<double, kPieceCount> SztWeights() {
    std::array<double, kPieceCount> w = EvenWeights();
    // Eight kinds at 6 against eleven at 1: one of the eight is tried first with a chance of 48 in
    // 59.
    for (std::int32_t k = 8; k <= 15; ++k) w[k] = 6.0;  // T, Z and S orientations
    return w;
}

SolverInstance StageInstance(const StageTables& stage, std::int32_t s) {
    SolverInstance in;
    in.name = "stage " + std::to_string(s + 1);
    in.free = FreeRowsFromWalls(stage.wallRows.data());
    in.stock = stage.stock;
    return in;
}

}  // namespace

// Stages with an empty stock are left out, but names keep the stage's own number, so the position
// in the result need not match it.
std::vector<SolverInstance> StageInstances(const StageValues& stages) {
    std::vector<SolverInstance> out;
    for (std::int32_t s = 0; s < kStageImageWidth && s < kStageCount; ++s)
        if (const StageTables stage = DecodeStageColumn(stages[s]); StockTotal(stage) > 0)
            out.push_back(StageInstance(stage, s));
    return out;
}

std::vector<SolverFamily> MakeSolverFamilies(const StageValues& stages) {
    std::mt19937 random(kSeed);
    const FreeRows whole = Rectangle(kFieldRows);
    std::vector<SolverFamily> families;

    SolverFamily balanced{"whole_balanced", {}}, szt{"whole_szt", {}}, oneOff{"whole_one_off", {}};
    // A draw that finds no tiling is dropped, not repeated, so either family may hold fewer than
    // twelve.
    for (std::int32_t i = 0; i < 12; ++i) {
        SolverInstance in{"balanced " + std::to_string(i), whole, {}};
        if (RandomStock(whole, random, EvenWeights(), true, in.stock)) balanced.instances.push_back(in);
        SolverInstance heavy{"szt " + std::to_string(i), whole, {}};
        if (RandomStock(whole, random, SztWeights(), false, heavy.stock)) szt.instances.push_back(heavy);
    }
    for (const SolverFamily* from : {&balanced, &szt})
        for (const SolverInstance& in : from->instances)
            for (std::int32_t j = 0; j < 3; ++j)
                oneOff.instances.push_back(
                    {in.name + " swap " + std::to_string(j), whole, SwapOnePiece(in.stock, random)});
    families.push_back(balanced);
    families.push_back(szt);
    families.push_back(oneOff);

    SolverFamily rectangles{"rectangles", {}};
    // Twelve columns by h rows take 3h pieces: 3 for the first rectangle, 39 for one of 13 rows.
    for (std::int32_t h = 1; h <= kFieldRows; ++h) {
        SolverInstance in{"12 x " + std::to_string(h), Rectangle(h), {}};
        if (!RandomStock(in.free, random, EvenWeights(), true, in.stock)) continue;
        rectangles.instances.push_back(in);
        for (std::int32_t j = 0; j < 2; ++j)
            rectangles.instances.push_back(
                {in.name + " swap " + std::to_string(j), in.free, SwapOnePiece(in.stock, random)});
    }
    families.push_back(rectangles);

    // StageInstances returns no empty stock, which SwapOnePiece depends on.
    SolverFamily swaps{"stage_swaps", {}};
    for (const SolverInstance& in : StageInstances(stages))
        for (std::int32_t j = 0; j < 3; ++j)
            swaps.instances.push_back(
                {in.name + " swap " + std::to_string(j), in.free, SwapOnePiece(in.stock, random)});
    families.push_back(swaps);
    return families;
}

// Unlike the tiled families, these stocks are drawn without a tiling behind them, so an instance
// may have no solution.
SolverFamily MakeFewKindsFamily() {
    std::mt19937 random(kSeed + 1);
    const FreeRows whole = Rectangle(kFieldRows);
    SolverFamily family{"few_kinds", {}};
    for (std::int32_t n = 0; n < kFewKindsCount;) {
        std::array<std::int32_t, kPieceCount> kinds;
        for (std::int32_t k = 0; k < kPieceCount; ++k) kinds[k] = k;
        std::shuffle(kinds.begin(), kinds.end(), random);
        // Cycles through 4, 5 and 6 kinds. As n moves only when an instance is kept, a rejected
        // draw is repeated with the same count.
        const std::int32_t count = 4 + n % 3;
        SolverInstance in{std::to_string(count) + " kinds " + std::to_string(n), whole, {}};
        // One of each kind, the rest of the 39 drawn among them.
        for (std::int32_t i = 0; i < count; ++i) in.stock[kinds[i]] = 1;
        for (std::int32_t i = count; i < 39; ++i) ++in.stock[kinds[random() % count]];
        // Stocks that these quick tests already refute are thrown away, leaving those that need a
        // real search.
        if (!RegionsFitPieces(in.free) || !ColoursFitStock(in.free, in.stock)) continue;
        family.instances.push_back(in);
        ++n;
    }
    return family;
}

SolverFamily MakeFewKindsMixFamily() {
    std::mt19937 random(kSeed + 2);
    const FreeRows whole = Rectangle(kFieldRows);
    SolverFamily family{"few_kinds_mix", {}};
    // Adds the instance only if it passes the quick tests, and tells the caller whether it did.
    auto keep = [&](SolverInstance in) {
        if (!RegionsFitPieces(in.free) || !ColoursFitStock(in.free, in.stock)) return false;
        family.instances.push_back(std::move(in));
        return true;
    };
    auto drawKinds = [&](std::int32_t count) {
        std::array<std::int32_t, kPieceCount> kinds;
        for (std::int32_t k = 0; k < kPieceCount; ++k) kinds[k] = k;
        std::shuffle(kinds.begin(), kinds.end(), random);
        return std::vector<std::int32_t>(kinds.begin(), kinds.begin() + count);
    };
    // Stocks that tile: a random tiling by two to five kinds (most pairs and many
    // triples tile no whole field: those draws are skipped), then the same stock with
    // one piece moved from one of its kinds to another, which mostly tiles nothing and
    // is the kind of stock that is slow to refute.
    std::vector<std::array<std::int32_t, kPieceCount>> tiling;
    for (std::int32_t draw = 0; draw < 4000 && tiling.size() < kFewKindsMixTiling; ++draw) {
        // Draws 0 to 3 ask for 2, 3, 4 and 5 kinds, then the cycle repeats; below, the two smaller
        // counts are tiled with balance and the two larger without.
        const std::vector<std::int32_t> kinds = drawKinds(2 + draw % 4);
        std::array<double, kPieceCount> weight{};
        for (std::int32_t k : kinds) weight[k] = 1.0;
        SolverInstance in{std::to_string(kinds.size()) + " kinds tiling " + std::to_string(tiling.size()), whole, {}};
        if (!RandomStock(whole, random, weight, draw % 4 < 2, in.stock)) continue;
        if (keep(in)) tiling.push_back(in.stock);
    }
    for (std::size_t i = 0; i < tiling.size(); ++i) {
        // Collected from the stock itself, because a tiling may have left some of its drawn kinds
        // unused.
        std::vector<std::int32_t> held;
        for (std::int32_t k = 0; k < kPieceCount; ++k)
            if (tiling[i][k] > 0) held.push_back(k);
        if (held.size() < 2) continue;
        // Drawing the same kind twice wastes an attempt, which with two kinds happens half the
        // time. The first stock to pass `keep` ends the loop; after twenty failures this tiling
        // gets no moved partner.
        for (std::int32_t attempt = 0; attempt < 20; ++attempt) {
            std::array<std::int32_t, kPieceCount> stock = tiling[i];
            const std::int32_t from = held[random() % held.size()], to = held[random() % held.size()];
            if (from == to || stock[from] == 0) continue;
            --stock[from];
            ++stock[to];
            if (keep({std::to_string(held.size()) + " kinds moved " + std::to_string(i), whole, stock})) break;
        }
    }
    // Random counts of three kinds, and of two or three with one kind barely present.
    for (std::int32_t n = 0, draw = 0; n < kFewKindsMixRandom && draw < 100000; ++draw) {
        const std::int32_t count = draw % 3 == 0 ? 2 : 3;
        const std::vector<std::int32_t> kinds = drawKinds(count);
        SolverInstance in{std::to_string(count) + " kinds random " + std::to_string(n), whole, {}};
        // Even draws give the first kind just 1 to 3 pieces. With few = 2, the other 37 go only to
        // the remaining kinds, so the first stays at 2; with few = 0, all 39 are spread over every
        // drawn kind.
        const std::int32_t few = draw % 2 == 0 ? 1 + static_cast<std::int32_t>(random() % 3) : 0;
        in.stock[kinds[0]] = few;
        for (std::int32_t i = few; i < 39; ++i)
            ++in.stock[kinds[few > 0 ? 1 + random() % (count - 1) : random() % count]];
        if (keep(in)) ++n;
    }
    return family;
}

SolverFamily MakeKnownHardFamily() {
    const FreeRows whole = Rectangle(kFieldRows);
    SolverFamily family{"few_kinds_known", {}};
    // One count per kind, in kind order. Each row must add up to 39 pieces to fill the whole
    // field, as 6 + 10 + 8 + 8 + 7 does in the first.
    const std::array<std::int32_t, kPieceCount> known[] = {
        {0, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0, 10, 0, 0, 0, 0, 8, 8, 7},
        {0, 0, 0, 6, 5, 0, 5, 0, 0, 0, 0, 0, 0, 0, 5, 6, 0, 12, 0},
        {4, 0, 2, 4, 0, 0, 0, 0, 0, 0, 0, 14, 0, 0, 0, 0, 4, 0, 11},
        {10, 6, 0, 9, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 6, 0, 5, 0, 0},
        {0, 5, 0, 13, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 6, 0, 5},
    };
    for (const auto& stock : known)
        family.instances.push_back({"known hard " + std::to_string(family.instances.size()), whole, stock});
    return family;
}
