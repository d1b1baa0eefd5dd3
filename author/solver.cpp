// Tilings of a stage's free cells with its stock, for the stage tools.
#include "author/solver.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdlib>
#include <utility>

#include "author/first_cell_shapes.h"
#include "core/field_bits.h"
#include "core/pieces.h"

namespace {

// Cells as bits: cell (row r, column c) is bit 14 r + c, on a board of 13 x 13 cells
// that holds the field (13 rows of 12) and the field transposed (12 rows of 13).
// Column 13 of every row is never free, so a piece that would reach past either side
// meets it (a piece is connected, so it cannot jump over that column into the next
// row), and shifts need no edge masks.
constexpr int kBoardSide = std::max(kFieldRows, kFieldColumns);
constexpr int kStride = kBoardSide + 1;
constexpr int kBits = kBoardSide * kStride;
constexpr int kWords = 3;
static_assert(kBits <= 64 * kWords);

// Bits set in a word, without the popcnt instruction that the baseline x86-64 lacks
// (std::popcount would call a library routine instead).
inline int Popcount(std::uint64_t x) {
    x -= (x >> 1) & 0x5555555555555555ull;
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<int>((x * 0x0101010101010101ull) >> 56);
}

struct Board {
    std::uint64_t w[kWords] = {0, 0, 0};

    bool Any() const { return (w[0] | w[1] | w[2]) != 0; }
    int Count() const { return Popcount(w[0]) + Popcount(w[1]) + Popcount(w[2]); }
    bool Has(int i) const { return (w[i >> 6] >> (i & 63) & 1) != 0; }
    void Set(int i) { w[i >> 6] |= std::uint64_t{1} << (i & 63); }
    int Lowest() const {
        for (int k = 0; k < kWords; ++k)
            if (w[k] != 0) return 64 * k + std::countr_zero(w[k]);
        return -1;
    }
    bool operator==(const Board& o) const { return ((w[0] ^ o.w[0]) | (w[1] ^ o.w[1]) | (w[2] ^ o.w[2])) == 0; }
};

Board operator&(const Board& a, const Board& b) { return {{a.w[0] & b.w[0], a.w[1] & b.w[1], a.w[2] & b.w[2]}}; }
Board operator|(const Board& a, const Board& b) { return {{a.w[0] | b.w[0], a.w[1] | b.w[1], a.w[2] | b.w[2]}}; }
Board operator^(const Board& a, const Board& b) { return {{a.w[0] ^ b.w[0], a.w[1] ^ b.w[1], a.w[2] ^ b.w[2]}}; }
Board AndNot(const Board& a, const Board& b) { return {{a.w[0] & ~b.w[0], a.w[1] & ~b.w[1], a.w[2] & ~b.w[2]}}; }

// Bit i of the result is bit i + s of b (0 < s < 64).
Board Down(const Board& b, int s) {
    return {{(b.w[0] >> s) | (b.w[1] << (64 - s)), (b.w[1] >> s) | (b.w[2] << (64 - s)), b.w[2] >> s}};
}
// Bit i of the result is bit i - s of b (0 < s < 64); bits past the field may be set.
Board Up(const Board& b, int s) {
    return {{b.w[0] << s, (b.w[1] << s) | (b.w[0] >> (64 - s)), (b.w[2] << s) | (b.w[1] >> (64 - s))}};
}
Board UpBy(const Board& b, int s) { return s == 0 ? b : Up(b, s); }

Board Dilate(const Board& b) { return b | Up(b, 1) | Down(b, 1) | Up(b, kStride) | Down(b, kStride); }

// The closed region of `free` that holds the cell `seed`.
Board Region(const Board& free, int seed) {
    Board region;
    region.Set(seed);
    for (;;) {
        const Board grown = Dilate(region) & free;
        if (grown == region) return region;
        region = grown;
    }
}

// After a piece is laid in a position whose regions were all multiples of four: false
// when one of the regions the piece's neighbours `near` now lie in is not. The regions
// grow from the neighbours in step, merging where they meet, and the search ends when at
// most one is still growing: the cells of the split region add up to a multiple of four,
// so the last one is right when all the others are. A piece that splits nothing costs a
// few steps instead of a fill of the whole region.
bool SplitRegionsFit(const Board& free, Board near) {
    near = near & free;
    constexpr int kMost = 12;  // a piece has at most ten neighbours
    Board grown[kMost];
    bool done[kMost];
    int n = 0;
    while (near.Any()) {
        const int cell = near.Lowest();
        grown[n] = Board{};
        grown[n].Set(cell);
        grown[n] = Dilate(grown[n]) & near;  // neighbours that touch start together
        near = AndNot(near, grown[n]);
        done[n++] = false;
    }
    for (int growing = n; growing > 1;) {
        for (int i = 0; i < n; ++i) {
            if (done[i]) continue;
            const Board next = Dilate(grown[i]) & free;
            if (next == grown[i]) {
                done[i] = true;
                if (next.Count() % 4 != 0) return false;
                continue;
            }
            grown[i] = next;
            // Meeting another region: they are one; it takes this one's cells.
            for (int j = 0; j < n; ++j)
                if (j != i && !done[j] && (grown[j] & next).Any()) {
                    grown[j] = grown[j] | next;
                    done[i] = true;  // merged away: no check of its own
                    break;
                }
        }
        growing = 0;
        for (int i = 0; i < n; ++i) growing += done[i] ? 0 : 1;
    }
    return true;
}

// False when a closed region of `free` that meets `near` is not a multiple of four cells.
bool RegionsFit(const Board& free, Board near) {
    near = near & free;
    while (near.Any()) {
        const Board region = Region(free, near.Lowest());
        if (region.Count() % 4 != 0) return false;
        near = AndNot(near, region);
    }
    return true;
}

// `transposed`: cell (r, c) of the field at row c, column r of the board.
Board BoardFromRows(const FreeRows& rows, bool transposed = false) {
    Board b;
    for (int r = 0; r < kFieldRows; ++r)
        for (int c = 0; c < kFieldColumns; ++c)
            if (IsFree(rows[r], c)) b.Set(transposed ? c * kStride + r : r * kStride + c);
    return b;
}

// A piece with its cells as bit offsets from its first cell in reading order; all of
// them are 0 or more, so a placement is the bit of that first cell.
struct Shape {
    int offset[4];
    int anchorDx, anchorDy;  // the anchor (the catalogue's cell (0, 0)) from the first cell
    int imbalance[3];        // |colour 0 - colour 1| of its cells in each colouring
    int columnSum, rowSum;   // the sums of its cells' columns and rows, mod 4
};

// The colourings: chequerboard, column stripes, row stripes. Colour 0 is where the
// function is true.
constexpr int kColourings = 3;
bool ColourZero(int colouring, int row, int column) {
    switch (colouring) {
    case 0: return (row + column) % 2 == 0;
    case 1: return column % 2 == 0;
    default: return row % 2 == 0;
    }
}

struct Tables {
    std::array<Shape, kPieceCount> shapes{};
    std::array<Board, kColourings> colour{};                    // the field cells of colour 0
    std::array<Board, 4> columnMod4{}, rowMod4{};               // the field cells by column and row mod 4
    Board field;                                                // every field cell
    std::array<std::array<Board, kBits>, kPieceCount> cells{};  // a placement's cells
};

Tables MakeTables() {
    Tables t;
    for (int k = 0; k < kPieceCount; ++k) {
        const FirstCellShape& f = FirstCellShapes()[k];
        const std::int32_t* x = f.dx;
        const std::int32_t* y = f.dy;
        Shape& s = t.shapes[k];
        for (int i = 0; i < 4; ++i) s.offset[i] = y[i] * kStride + x[i];
        std::sort(s.offset, s.offset + 4);
        s.anchorDx = f.anchorDx;
        s.anchorDy = f.anchorDy;
        // Moving a piece by one cell flips every cell's colour or none, so the size
        // of the difference does not depend on where the piece lies.
        for (int j = 0; j < kColourings; ++j) {
            int d = 0;
            for (int i = 0; i < 4; ++i) d += ColourZero(j, y[i] + 4, x[i] + 4) ? 1 : -1;
            s.imbalance[j] = std::abs(d);
        }
        // Moving a piece by one cell adds 4 to these sums, so mod 4 they are its own.
        s.columnSum = ((x[0] + x[1] + x[2] + x[3]) % 4 + 4) % 4;
        s.rowSum = ((y[0] + y[1] + y[2] + y[3]) % 4 + 4) % 4;
        for (int p = 0; p < kBits; ++p)
            for (int i = 0; i < 4; ++i)
                if (p + s.offset[i] < kBits) t.cells[k][p].Set(p + s.offset[i]);
    }
    for (int r = 0; r < kBoardSide; ++r)
        for (int c = 0; c < kBoardSide; ++c) {
            t.field.Set(r * kStride + c);
            t.columnMod4[c % 4].Set(r * kStride + c);
            t.rowMod4[r % 4].Set(r * kStride + c);
            for (int j = 0; j < kColourings; ++j)
                if (ColourZero(j, r, c)) t.colour[j].Set(r * kStride + c);
        }
    return t;
}

const Tables& GetTables() {
    static const Tables* tables = new Tables(MakeTables());
    return *tables;
}

// Can pieces whose colour differences are 2 (n2 of them) and 4 (n4), each with either
// sign, add up to `difference`?
bool DifferenceReachable(int difference, int n2, int n4) {
    if (difference % 2 != 0) return false;
    const int half = difference / 2;  // = x + 2 y, |x| <= n2 with x = n2 mod 2, likewise y
    if (((half - n2) & 1) != 0) return false;
    for (int y = -n4; y <= n4; y += 2)
        if (std::abs(half - 2 * y) <= n2) return true;
    return false;
}

bool ColoursFit(const Tables& t, const Board& free, const std::array<std::int32_t, kPieceCount>& stock) {
    const int cells = free.Count();
    for (int j = 0; j < kColourings; ++j) {
        int n[5] = {0, 0, 0, 0, 0};
        for (int k = 0; k < kPieceCount; ++k) n[t.shapes[k].imbalance[j]] += stock[k];
        const int difference = 2 * (free & t.colour[j]).Count() - cells;
        if (!DifferenceReachable(difference, n[2], n[4])) return false;
    }
    return true;
}

// Colour each cell by its column (and, apart, its row) number mod 4: every piece covers
// the same sum of colours mod 4 wherever it lies, so the stock's sum must be the free
// cells' sum. Laying a piece keeps both sides equal, so this needs checking only once.
bool ColumnAndRowSumsFit(const Tables& t, const Board& free, const std::array<std::int32_t, kPieceCount>& stock) {
    int columns = 0, rows = 0;
    for (int j = 1; j < 4; ++j) {
        columns += j * (free & t.columnMod4[j]).Count();
        rows += j * (free & t.rowMod4[j]).Count();
    }
    for (int k = 0; k < kPieceCount; ++k) {
        columns -= stock[k] * t.shapes[k].columnSum;
        rows -= stock[k] * t.shapes[k].rowSum;
    }
    return columns % 4 == 0 && rows % 4 == 0;
}

// Positions proved to hold no tiling, keyed by the free cells and the stock exactly:
// a hit is never a mistake, a miss only costs the search again.
class DeadEnds {
public:
    static constexpr int kBitsPerCount = 6;    // a stock that fits the field holds at most 39 of a piece
    using Key = std::array<std::uint64_t, 5>;  // all zeros: an empty slot (the empty field is never a dead end)

    static Key MakeKey(const Board& free, const std::array<std::int32_t, kPieceCount>& stock) {
        Key key{free.w[0], free.w[1], free.w[2], 0, 0};
        for (int k = 0; k < kPieceCount; ++k) {
            const int bit = k * kBitsPerCount;
            key[3 + bit / 64] |= static_cast<std::uint64_t>(stock[k]) << (bit % 64);
            if (bit % 64 > 64 - kBitsPerCount && bit / 64 == 0)
                key[4] |= static_cast<std::uint64_t>(stock[k]) >> (64 - bit % 64);
        }
        return key;
    }
    // The table is far larger than the caches: asking for the bucket early lets the
    // search do its other work while the line comes in.
    void Prefetch(const Key& key) const {
        if (!slots_.empty()) __builtin_prefetch(&slots_[Bucket(key)]);
    }
    bool Contains(const Key& key) const {
        if (slots_.empty()) return false;
        const std::size_t b = Bucket(key);
        return Same(slots_[b].key, key) || Same(slots_[b + 1].key, key);
    }
    // `work`: the positions the search spent to prove it; of a bucket's two entries the
    // one that saved less work makes room.
    void Add(const Key& key, std::int64_t work) {
        if (slots_.empty()) slots_.resize(std::size_t{2} << bucketBits_);
        const std::size_t b = Bucket(key);
        Entry& victim = slots_[b].work <= slots_[b + 1].work ? slots_[b] : slots_[b + 1];
        victim = {key, work};
    }
    // A long search meets more positions than the first table holds: a larger one keeps
    // the entries it had.
    void Grow(int bucketBits) {
        if (bucketBits <= bucketBits_) return;
        std::vector<Entry> old;
        old.swap(slots_);
        bucketBits_ = bucketBits;
        for (const Entry& e : old)
            if (e.work > 0) Add(e.key, e.work);
        if (slots_.empty()) slots_.resize(std::size_t{2} << bucketBits_);
    }

private:
    struct Entry {
        Key key;
        std::int64_t work;
    };
    static bool Same(const Key& a, const Key& b) {
        std::uint64_t diff = 0;
        for (std::size_t i = 0; i < a.size(); ++i) diff |= a[i] ^ b[i];
        return diff == 0;
    }
    std::size_t Bucket(const Key& key) const {
        std::uint64_t h = 0x9E3779B97F4A7C15ull;
        for (std::uint64_t v : key) {
            h ^= v;
            h *= 0xBF58476D1CE4E5B9ull;
            h ^= h >> 31;
        }
        return static_cast<std::size_t>(h >> (64 - bucketBits_)) * 2;
    }
    int bucketBits_ = 17;
    std::vector<Entry> slots_;
};

// Searches that visit fewer positions than this never touch the dead-end table.
constexpr std::int64_t kDeadEndsFrom = 4096;
// A search past this many positions moves to a table of 2^20 buckets (96 MiB), where
// the long ones on whole fields of few kinds meet a third fewer positions.
constexpr std::int64_t kDeadEndsGrowAt = std::int64_t{1} << 21;
constexpr int kDeadEndsGrownBits = 20;
// The clock is read once per this many positions.
constexpr std::int64_t kClockEvery = 1024;

struct Search {
    const Tables& t = GetTables();
    std::array<std::int32_t, kPieceCount> stock{};
    SolverLimits limits;
    SolverResult result;
    std::vector<SolverPlacement> path;
    bool stop = false;
    std::chrono::steady_clock::time_point deadline;
    DeadEnds deadEnds;

    void RunOut() {
        stop = true;
        result.complete = false;
    }

    // Returns the number of tilings found below this position.
    std::int32_t Visit(const Board& free) {
        const std::int64_t start = result.nodes;
        if (limits.nodes > 0 && result.nodes >= limits.nodes) {
            RunOut();
            return 0;
        }
        ++result.nodes;
        if (result.nodes == kDeadEndsGrowAt) deadEnds.Grow(kDeadEndsGrownBits);
        if (result.nodes % kClockEvery == 0 &&
            ((limits.stop != nullptr && limits.stop->load(std::memory_order_relaxed)) ||
             (limits.seconds > 0 && std::chrono::steady_clock::now() > deadline))) {
            RunOut();
            return 0;
        }
        if (!free.Any()) {
            if (static_cast<std::int32_t>(result.found.size()) < limits.kept) result.found.push_back(path);
            if (++result.tilings >= limits.tilings) stop = true;
            return 1;
        }
        if (!ColoursFit(t, free, stock)) return 0;
        const DeadEnds::Key key = DeadEnds::MakeKey(free, stock);
        deadEnds.Prefetch(key);

        // Where each piece fits, as the bits of its first cell, and how many
        // placements cover each free cell (bit-sliced, exact up to 7; c3 marks 8 and more).
        std::array<Board, kPieceCount> fits;
        Board c0, c1, c2, c3;
        int forced = -1;
        for (int k = 0; k < kPieceCount; ++k) {
            if (stock[k] == 0) continue;
            const Shape& s = t.shapes[k];
            fits[k] = free & Down(free, s.offset[1]) & Down(free, s.offset[2]) & Down(free, s.offset[3]);
            const int places = fits[k].Count();
            if (places < stock[k]) return 0;
            if (places == stock[k] && forced < 0) forced = k;
            for (int i = 0; i < 4; ++i) {
                const Board x = UpBy(fits[k], s.offset[i]);
                const Board carry0 = c0 & x;
                c0 = c0 ^ x;
                const Board carry1 = c1 & carry0;
                c1 = c1 ^ carry0;
                c3 = c3 | (c2 & carry1);
                c2 = c2 ^ carry1;
            }
        }
        if (AndNot(free, c0 | c1 | c2 | c3).Any()) return 0;  // a cell no piece can cover
        if (deadEnds.Contains(key)) return 0;

        std::int32_t found = 0;
        auto tryPlacement = [&](int k, int p) {
            const Board& piece = t.cells[k][p];
            const Board next = AndNot(free, piece);
            if (!SplitRegionsFit(next, Dilate(piece))) return;
            --stock[k];
            const Shape& s = t.shapes[k];
            path.push_back({k, p % kStride + s.anchorDx + 2, p / kStride + s.anchorDy + 2});
            found += Visit(next);
            path.pop_back();
            ++stock[k];
        };

        if (forced >= 0) {
            // As many places as pieces left: every one of them is in any tiling.
            tryPlacement(forced, fits[forced].Lowest());
        } else {
            // The cell with the fewest placements over it, the first in reading order
            // among equals (SolverLimits::readingOrder: see there).
            const Board low = AndNot(free, c3);
            int cell = -1;
            // In reading order, still a cell with one or two placements first: it costs
            // few branches wherever it lies.
            for (int n = 1; n <= (limits.readingOrder ? 2 : 7) && cell < 0; ++n) {
                Board m = low;
                m = (n & 1) ? m & c0 : AndNot(m, c0);
                m = (n & 2) ? m & c1 : AndNot(m, c1);
                m = (n & 4) ? m & c2 : AndNot(m, c2);
                cell = m.Lowest();
            }
            if (cell < 0) cell = free.Lowest();
            // The kinds with the most pieces left first: a stock kept even leaves the
            // most ways to finish.
            std::array<int, kPieceCount> order;
            int kinds = 0;
            for (int k = 0; k < kPieceCount; ++k)
                if (stock[k] > 0) order[kinds++] = k;
            for (int j = 1; j < kinds; ++j)  // a stable insertion sort: few kinds
                for (int i = j; i > 0 && stock[order[i]] > stock[order[i - 1]]; --i) std::swap(order[i], order[i - 1]);
            for (int j = 0; j < kinds && !stop; ++j) {
                const int k = order[j];
                for (int i = 0; i < 4 && !stop; ++i) {
                    const int p = cell - t.shapes[k].offset[i];
                    if (p >= 0 && fits[k].Has(p)) tryPlacement(k, p);
                }
            }
        }
        if (found == 0 && !stop && result.nodes >= kDeadEndsFrom) deadEnds.Add(key, result.nodes - start);
        return found;
    }
};

// Where an offset within a piece goes when the field is turned half a turn or
// transposed, as (dy, dx); and the same for no change, to compare with.
using OffsetMap = std::pair<std::int32_t, std::int32_t> (*)(std::int32_t dy, std::int32_t dx);
std::pair<std::int32_t, std::int32_t> SameOffset(std::int32_t dy, std::int32_t dx) { return {dy, dx}; }
std::pair<std::int32_t, std::int32_t> TurnedOffset(std::int32_t dy, std::int32_t dx) { return {-dy, -dx}; }
std::pair<std::int32_t, std::int32_t> TransposedOffset(std::int32_t dy, std::int32_t dx) { return {dx, dy}; }

// Each kind's cells through `map`, moved so that the first in reading order is at
// (0, 0): the orientation the piece becomes.
std::array<std::pair<std::int32_t, std::int32_t>, 4> MappedCells(std::int32_t k, OffsetMap map) {
    std::array<std::pair<std::int32_t, std::int32_t>, 4> c{};  // (y, x), then sorted
    for (int i = 0; i < 3; ++i) c[i + 1] = map(pieceOffsets[k][i].dy, pieceOffsets[k][i].dx);
    std::sort(c.begin(), c.end());
    const auto first = c[0];
    for (auto& [y, x] : c) {
        y -= first.first;
        x -= first.second;
    }
    return c;
}

// The kind each kind becomes through `map`. A turn twice, or a transpose twice, is no
// change, so one table serves both ways.
std::array<std::int32_t, kPieceCount> MakeMappedKinds(OffsetMap map) {
    std::array<std::int32_t, kPieceCount> mapped{};
    for (std::int32_t k = 0; k < kPieceCount; ++k)
        for (std::int32_t j = 0; j < kPieceCount; ++j)
            if (MappedCells(k, map) == MappedCells(j, SameOffset)) mapped[k] = j;
    return mapped;
}

// Turning the field half a turn: cell (r, c) goes to (12 - r, 11 - c).
const std::array<std::int32_t, kPieceCount>& TurnedKinds() {
    static const std::array<std::int32_t, kPieceCount> turned = MakeMappedKinds(TurnedOffset);
    return turned;
}

// Transposing the field: cell (r, c) goes to (c, r), each piece mirrored in the diagonal.
const std::array<std::int32_t, kPieceCount>& TransposedKinds() {
    static const std::array<std::int32_t, kPieceCount> transposed = MakeMappedKinds(TransposedOffset);
    return transposed;
}

FreeRows TurnRows(const FreeRows& rows) {
    FreeRows turned{};
    for (std::int32_t r = 0; r < kFieldRows; ++r) turned[kFieldRows - 1 - r] = MirroredFreeRow(rows[r]);
    return turned;
}

// A placement found on a board that is the field turned or transposed, as the same
// piece on the field itself: its cells taken back through `toField` ((y, x) on the
// board to (y, x) on the field), its kind through `kinds`, the anchor found from the
// first cell.
using CellMap = std::pair<std::int32_t, std::int32_t> (*)(std::int32_t y, std::int32_t x);
SolverPlacement PlacementOnField(const SolverPlacement& p, const std::array<std::int32_t, kPieceCount>& kinds,
                                 CellMap toField) {
    auto [firstY, firstX] = toField(p.gy - 2, p.gx - 2);
    for (const Offset& o : pieceOffsets[p.piece]) {
        const auto [y, x] = toField(p.gy - 2 + o.dy, p.gx - 2 + o.dx);
        if (y < firstY || (y == firstY && x < firstX)) {
            firstX = x;
            firstY = y;
        }
    }
    const std::int32_t k = kinds[p.piece];
    const FirstCellShape& shape = FirstCellShapes()[k];
    return {k, firstX + shape.anchorDx + 2, firstY + shape.anchorDy + 2};
}

SolverPlacement TurnPlacement(const SolverPlacement& p) {
    return PlacementOnField(p, TurnedKinds(), [](std::int32_t y, std::int32_t x) {
        return std::pair<std::int32_t, std::int32_t>{kFieldRows - 1 - y, kFieldColumns - 1 - x};
    });
}

SolverPlacement TransposePlacement(const SolverPlacement& p) {
    return PlacementOnField(p, TransposedKinds(), [](std::int32_t y, std::int32_t x) {
        return std::pair<std::int32_t, std::int32_t>{x, y};
    });
}

}  // namespace

bool RegionsFitPieces(FreeRows rows) {
    const Board free = BoardFromRows(rows);
    return RegionsFit(free, free);
}

bool ColoursFitStock(const FreeRows& rows, const std::array<std::int32_t, kPieceCount>& stock) {
    for (std::int32_t n : stock)
        if (n < 0) return false;
    const Tables& t = GetTables();
    const Board free = BoardFromRows(rows);
    return ColumnAndRowSumsFit(t, free, stock) && ColoursFit(t, free, stock);
}

FreeRows FreeRowsFromWalls(const std::int32_t wallRows[kFieldRows]) {
    FreeRows free{};
    for (std::int32_t r = 0; r < kFieldRows; ++r) free[r] = FreeRowOfWallRow(wallRows[r]);
    return free;
}

std::int32_t CountFreeCells(const FreeRows& free) {
    std::int32_t n = 0;
    for (std::uint16_t row : free) n += CountFree(row);
    return n;
}

SolverResult SolveTilings(const FreeRows& rows, const std::array<std::int32_t, kPieceCount>& stock,
                          const SolverLimits& limits) {
    if (limits.turned) {
        SolverLimits own = limits;
        own.turned = false;
        std::array<std::int32_t, kPieceCount> turnedStock{};
        for (std::int32_t k = 0; k < kPieceCount; ++k) turnedStock[TurnedKinds()[k]] = stock[k];
        SolverResult result = SolveTilings(TurnRows(rows), turnedStock, own);
        for (std::vector<SolverPlacement>& tiling : result.found)
            for (SolverPlacement& p : tiling) p = TurnPlacement(p);
        return result;
    }
    Search search;
    search.limits = limits;
    search.limits.tilings = std::max(limits.tilings, 1);
    search.stock = stock;
    SolverResult& result = search.result;

    FreeRows field{};
    for (std::int32_t r = 0; r < kFieldRows; ++r) field[r] = FieldFreeBits(rows[r]);
    const Board free = BoardFromRows(field, limits.transposed);
    if (limits.transposed)
        for (std::int32_t k = 0; k < kPieceCount; ++k) search.stock[TransposedKinds()[k]] = stock[k];
    std::int64_t total = 0;
    for (std::int32_t n : stock) {
        if (n < 0) return result;
        total += n;
    }
    if (total * 4 != free.Count()) return result;
    if (!RegionsFit(free, free) || !ColumnAndRowSumsFit(search.t, free, search.stock)) {
        result.nodes = 1;
        return result;
    }
    if (limits.seconds > 0)
        search.deadline =
            std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                   std::chrono::duration<double>(limits.seconds));
    search.Visit(free);
    if (limits.transposed)
        for (std::vector<SolverPlacement>& tiling : result.found)
            for (SolverPlacement& p : tiling) p = TransposePlacement(p);
    result.verdict = !result.complete     ? SolverVerdict::Undecided
                     : result.tilings > 0 ? SolverVerdict::Found
                                          : SolverVerdict::None;
    // The limit reached is an answer even when the budget ran out at the same moment.
    if (result.tilings >= search.limits.tilings) {
        result.complete = true;
        result.verdict = SolverVerdict::Found;
    }
    return result;
}

SolverResult SolveStage(const FreeRows& free, const std::array<std::int32_t, kPieceCount>& stock, std::int32_t limit,
                        std::int64_t maxNodes) {
    SolverLimits limits;
    limits.tilings = limit;
    limits.nodes = maxNodes;
    limits.kept = std::max(limit, 1);
    return SolveTilings(free, stock, limits);
}

std::vector<SolverPlacement> NaturalOrder(std::vector<SolverPlacement> tiling) {
    std::sort(tiling.begin(), tiling.end(), [](const SolverPlacement& a, const SolverPlacement& b) {
        return a.gy != b.gy ? a.gy < b.gy : a.gx < b.gx;
    });
    return tiling;
}
