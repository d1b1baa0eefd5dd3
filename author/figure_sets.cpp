// Which library figures a generated set uses: the shipped thirty, or one per size
// band chosen from the seed.
#include "author/figure_sets.h"

#include <algorithm>
#include <bit>
#include <numeric>

namespace {

std::int32_t CellCount(const Figure& figure) {
    std::int32_t n = 0;
    for (std::uint16_t row : FigureCells(figure)) n += std::popcount(row);
    return n;
}

// A fixed integer mix (the same on every platform and in the web build): which pair of
// a half-band seeds 2P and 2P + 1 get.
std::uint32_t Mix(std::uint32_t pair, std::uint32_t band) {
    std::uint64_t x = (static_cast<std::uint64_t>(pair) << 32 | band) + 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>(x ^ (x >> 31));
}

}  // namespace

const std::vector<std::int32_t>& FiguresBySize() {
    static const std::vector<std::int32_t> order = [] {
        std::vector<std::int32_t> o(kFigures.size());
        std::iota(o.begin(), o.end(), 0);
        std::stable_sort(o.begin(), o.end(), [](std::int32_t a, std::int32_t b) {
            return CellCount(kFigures[a]) < CellCount(kFigures[b]);
        });
        return o;
    }();
    return order;
}

// Each band needs two figures in each half: tools/figure_table.py refuses a library of
// fewer than four a band.
std::int32_t FigureBandStart(std::int32_t band) {
    return band * static_cast<std::int32_t>(kFigures.size()) / kStageCount;
}

FigureSet ShippedFigures() {
    static_assert(kShippedFigureCount == kStageCount);
    FigureSet set{};
    std::iota(set.begin(), set.end(), 0);
    return set;
}

// Seeds come in pairs P = seed / 2. Each band's figures are dealt into two halves (its
// even and its odd places): even pairs take both their figures from the first half, odd
// pairs from the second, and the two seeds of a pair take two different figures of it.
// So seeds one or two apart either form one pair (different figures) or lie in
// neighbouring pairs (different halves): no band ever repeats a figure. As 2^32 is even,
// the last pair (odd) is followed by pair 0 (even), and the wrap keeps the rule.
FigureSet SeedFigures(std::uint32_t seed) {
    const std::uint32_t pair = seed >> 1;
    const std::int32_t half = static_cast<std::int32_t>(pair & 1);
    FigureSet set{};
    for (std::int32_t band = 0; band < kStageCount; ++band) {
        const std::int32_t start = FigureBandStart(band);
        const std::int32_t size = FigureBandStart(band + 1) - start;
        const std::uint32_t m = static_cast<std::uint32_t>((size - half + 1) / 2);  // figures in the half
        const std::uint32_t h = Mix(pair, static_cast<std::uint32_t>(band));
        const std::uint32_t first = h % m;
        const std::uint32_t second = (first + 1 + (h / m) % (m - 1)) % m;
        const std::uint32_t place = (seed & 1) ? second : first;
        set[band] = FiguresBySize()[start + half + 2 * static_cast<std::int32_t>(place)];
    }
    return set;
}
