// The grader: a search that lays pieces as a person would, counting guesses and traps.
#include "author/grade.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <optional>

#include "core/field_bits.h"
#include "core/pieces.h"

namespace {

// The field as a bit board: row r holds bits 16 r .. 16 r + 11, four rows to a word.
// Bits 12..15 of a row are never free, so a shift by one never carries between rows.
constexpr int kStride = 16;
constexpr int kWords = 4;
constexpr int kCells = kWords * 64;

struct Board {
    std::uint64_t w[kWords] = {};

    bool Empty() const { return (w[0] | w[1] | w[2] | w[3]) == 0; }
    bool Test(int i) const { return (w[i >> 6] >> (i & 63) & 1) != 0; }
    void Set(int i) { w[i >> 6] |= std::uint64_t{1} << (i & 63); }
    int Lowest() const {
        for (int i = 0; i < kWords; ++i)
            if (w[i] != 0) return i * 64 + std::countr_zero(w[i]);
        return -1;
    }
    int Count() const {
        int n = 0;
        for (std::uint64_t x : w) n += std::popcount(x);
        return n;
    }
    bool Meets(const Board& b) const {
        return ((w[0] & b.w[0]) | (w[1] & b.w[1]) | (w[2] & b.w[2]) | (w[3] & b.w[3])) != 0;
    }
    bool operator==(const Board&) const = default;
};

Board And(const Board& a, const Board& b) {
    Board r;
    for (int i = 0; i < kWords; ++i) r.w[i] = a.w[i] & b.w[i];
    return r;
}
Board AndNot(const Board& a, const Board& b) {
    Board r;
    for (int i = 0; i < kWords; ++i) r.w[i] = a.w[i] & ~b.w[i];
    return r;
}

// The cells of `x` and their four neighbours, kept to `within`.
Board Grow(const Board& x, const Board& within) {
    Board r;
    for (int i = 0; i < kWords; ++i) {
        std::uint64_t g = x.w[i] | x.w[i] << 1 | x.w[i] >> 1 | x.w[i] << kStride | x.w[i] >> kStride;
        if (i > 0) g |= x.w[i - 1] >> (64 - kStride);
        if (i + 1 < kWords) g |= x.w[i + 1] << (64 - kStride);
        r.w[i] = g & within.w[i];
    }
    return r;
}

// The cells of `x` (within `within`) and every cell of `within` they reach along an
// unbroken run of their row, both ways. Adding `x` carries through each run from a
// cell of `x` to the run's right end; the left ends come by doubling shifts (a run is
// at most twelve cells). The never-free bits 12..15 of a row keep rows apart.
std::uint64_t WholeRuns(std::uint64_t x, std::uint64_t within) {
    x |= ((within + x) ^ within) & within;
    std::uint64_t open = within;
    x |= open & x >> 1;
    open &= open >> 1;
    x |= open & x >> 2;
    open &= open >> 2;
    x |= open & x >> 4;
    open &= open >> 4;
    x |= open & x >> 8;
    return x;
}

// The region of `within` that holds cell `seed`: whole runs of a row at a time, then a
// step up and down.
Board Flood(int seed, const Board& within) {
    Board x;
    x.Set(seed);
    for (;;) {
        for (int i = 0; i < kWords; ++i) x.w[i] = WholeRuns(x.w[i], within.w[i]);
        const Board y = Grow(x, within);
        if (y == x) return x;
        x = y;
    }
}

struct Placement {
    Board cells;
    Board window;  // the piece's box widened by two cells: where a cut is looked for first
    std::int32_t cell[4];
    SolverPlacement where;
};

// Every placement of every piece on the free cells of the stage.
std::vector<Placement> AllPlacements(const Board& free) {
    std::vector<Placement> all;
    all.reserve(static_cast<std::size_t>(free.Count()) * 8);
    for (std::int32_t k = 0; k < kPieceCount; ++k)
        for (std::int32_t r = 0; r < kFieldRows; ++r)
            // Only free cells can hold a piece's anchor.
            for (std::uint16_t row =
                     FieldFreeBits(static_cast<std::uint32_t>(free.w[r * kStride / 64] >> (r * kStride % 64)));
                 row != 0; row = static_cast<std::uint16_t>(row & (row - 1))) {
                const std::int32_t c = FirstFreeColumn(row);
                std::int32_t xs[4] = {c}, ys[4] = {r};
                for (int i = 0; i < 3; ++i) {
                    xs[i + 1] = c + pieceOffsets[k][i].dx;
                    ys[i + 1] = r + pieceOffsets[k][i].dy;
                }
                Placement p{};
                bool fits = true;
                for (int i = 0; i < 4 && fits; ++i) {
                    fits = xs[i] >= 0 && xs[i] < kFieldColumns && ys[i] >= 0 && ys[i] < kFieldRows &&
                           free.Test(ys[i] * kStride + xs[i]);
                    if (fits) {
                        p.cell[i] = ys[i] * kStride + xs[i];
                        p.cells.Set(p.cell[i]);
                    }
                }
                if (!fits) continue;
                const auto [x0, x1] = std::minmax_element(xs, xs + 4);
                const auto [y0, y1] = std::minmax_element(ys, ys + 4);
                for (std::int32_t y = std::max(*y0 - 2, 0); y <= std::min(*y1 + 2, kFieldRows - 1); ++y)
                    for (std::int32_t x = std::max(*x0 - 2, 0); x <= std::min(*x1 + 2, kFieldColumns - 1); ++x)
                        p.window.Set(y * kStride + x);
                p.where = {k, c + 2, r + 2};
                all.push_back(p);
            }
    return all;
}

// Whether every region of `free` has a size that is a multiple of four.
bool RegionsFit(Board free) {
    while (!free.Empty()) {
        const Board region = Flood(free.Lowest(), free);
        if (region.Count() % 4 != 0) return false;
        free = AndNot(free, region);
    }
    return true;
}

struct Live {
    std::int32_t id;
    bool ruledOut;  // by the region rule, earlier on this line of play
    // The region rule let it be, seen within its window alone, and nothing has been
    // laid in that window since: it still does.
    bool regionOk;
};

struct State {
    Board free;
    std::array<std::int32_t, kPieceCount> stock{};
    std::vector<Live> live;  // placements that still fit, with their piece in stock
};

struct Outcome {
    std::int32_t solutions = 0;  // 0, 1 or 2
    std::int64_t cost = 0;       // placements laid to play this line out entirely
    std::int64_t twiceExpected = 0;
    Deduction hardest = Deduction::None;
    std::int32_t guesses = 0, traps = 0;
    std::int64_t deepestTrap = 0;
};

class Grader {
public:
    // `asPerson` false: only count the tilings, with the cheap rules alone (the region
    // rule only on the placements tried), which is much faster on open fields.
    Grader(std::vector<Placement> all, std::int64_t budget, double seconds, bool asPerson)
        : all_(std::move(all)), budget_(budget), asPerson_(asPerson) {
        if (seconds > 0)
            deadline_ =
                std::chrono::steady_clock::now() +
                std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
    }

    // Plays a line out: deductions, and when stuck every guess in turn.
    Outcome Explore(State state) {
        const std::size_t mark = path_.size();
        Outcome out = Line(std::move(state));
        path_.resize(mark);
        return out;
    }

    bool aborted() const { return aborted_; }
    std::int64_t work() const { return work_; }
    const std::vector<std::vector<SolverPlacement>>& found() const { return found_; }

private:
    Outcome Line(State state) {
        Outcome out;
        for (;;) {
            if (state.free.Empty()) {
                if (found_.size() < 2) found_.push_back(path_);
                out.solutions = 1;
                out.twiceExpected = 2 * out.cost;
                return out;
            }
            Deduction rule = Deduction::None;
            std::int32_t pick = -1;  // index into state.live
            std::vector<std::int32_t> guesses;
            if (!Deduce(state, rule, pick, guesses)) return out;  // a contradiction
            if (pick >= 0) {
                if (!Lay(state, state.live[pick].id)) return Abort(out);
                ++out.cost;
                out.hardest = std::max(out.hardest, rule);
                continue;
            }

            // Stuck: try each placement of the most constrained cell.
            const std::int64_t chain = out.cost;
            std::vector<Outcome> tried;
            std::int32_t right = -1;
            std::int32_t solutions = 0;
            for (std::int32_t id : guesses) {
                State next = state;
                if (!Lay(next, id)) return Abort(out);
                tried.push_back(Explore(std::move(next)));
                path_.pop_back();
                if (aborted_) return out;
                if (tried.back().solutions > 0) right = static_cast<std::int32_t>(tried.size()) - 1;
                solutions += tried.back().solutions;
                if (solutions >= 2) break;
            }
            out.solutions = std::min(solutions, 2);
            for (const Outcome& t : tried) out.cost += 1 + t.cost;
            if (out.solutions != 1) return out;

            const Outcome& r = tried[right];
            out.twiceExpected = 2 * chain + 2 + r.twiceExpected;
            for (std::size_t i = 0; i < tried.size(); ++i) {
                if (static_cast<std::int32_t>(i) == right) continue;
                out.twiceExpected += 1 + tried[i].cost;
                if (tried[i].cost > 0) {
                    ++out.traps;
                    out.deepestTrap = std::max(out.deepestTrap, tried[i].cost);
                }
            }
            out.hardest = std::max(out.hardest, r.hardest);
            out.guesses = 1 + r.guesses;
            out.traps += r.traps;
            out.deepestTrap = std::max(out.deepestTrap, r.deepestTrap);
            return out;
        }
    }

    Outcome Abort(Outcome out) {
        aborted_ = true;
        return out;
    }

    // Lays placement `id` and drops the placements it makes impossible. False when
    // the budget is spent.
    bool Lay(State& state, std::int32_t id) {
        // The clock is read every few thousand placements: a placement costs well under a
        // microsecond.
        constexpr std::int64_t kClockEvery = 4096;  // a power of two
        if ((budget_ > 0 && work_ >= budget_) ||
            (deadline_ && (work_ & (kClockEvery - 1)) == 0 && std::chrono::steady_clock::now() >= *deadline_)) {
            aborted_ = true;
            return false;
        }
        ++work_;
        const Placement& p = all_[id];
        state.free = AndNot(state.free, p.cells);
        --state.stock[p.where.piece];
        std::size_t n = 0;
        for (const Live& l : state.live) {
            const Placement& q = all_[l.id];
            if (q.cells.Meets(p.cells) || state.stock[q.where.piece] == 0) continue;
            state.live[n] = l;
            if (l.regionOk && q.window.Meets(p.cells)) state.live[n].regionOk = false;
            ++n;
        }
        state.live.resize(n);
        path_.push_back(p.where);
        return true;
    }

    // Whether laying `l` on `free` leaves every region a multiple of four cells. The
    // regions of `free` are all multiples of four, so only those next to the piece
    // matter, and when they are one region it is one piece smaller. When its window
    // alone shows that, the answer holds until a piece is laid in the window.
    bool RegionOk(const Board& free, Live& l) const {
        if (l.regionOk) return true;
        const Placement& p = all_[l.id];
        const Board rest = AndNot(free, p.cells);
        Board next = Grow(p.cells, rest);
        if (next.Empty() || AndNot(next, Flood(next.Lowest(), And(rest, p.window))).Empty()) {
            l.regionOk = true;
            return true;
        }
        for (;;) {
            const Board region = Flood(next.Lowest(), rest);
            next = AndNot(next, region);
            if (next.Empty()) return true;  // the last one: the others are multiples of four
            if (region.Count() % 4 != 0) return false;
        }
    }

    // One round of deductions, easiest rule first. Returns false on a contradiction;
    // otherwise sets `pick` (an index into state.live) and `rule`, or, when stuck,
    // the placements to try in `guesses`.
    bool Deduce(State& state, Deduction& rule, std::int32_t& pick, std::vector<std::int32_t>& guesses) {
        std::uint8_t fit[kCells] = {}, open[kCells] = {};
        for (const Live& l : state.live)
            for (std::int32_t c : all_[l.id].cell) ++fit[c];

        // A free cell that nothing covers, or only one placement.
        std::int32_t forced = -1;
        for (int i = 0; i < kWords; ++i)
            for (std::uint64_t bits = state.free.w[i]; bits != 0; bits &= bits - 1) {
                const int c = i * 64 + std::countr_zero(bits);
                if (fit[c] == 0) return false;
                if (fit[c] == 1 && forced < 0) forced = c;
            }
        if (forced >= 0) {
            for (std::size_t j = 0; j < state.live.size(); ++j) {
                const Placement& p = all_[state.live[j].id];
                if (!p.cells.Test(forced)) continue;
                if (state.live[j].ruledOut || !RegionOk(state.free, state.live[j])) return false;
                rule = Deduction::Fit;
                pick = static_cast<std::int32_t>(j);
                return true;
            }
        }

        if (!asPerson_) return Branch(state, fit, rule, pick, guesses);

        // The region rule.
        std::array<std::int32_t, kPieceCount> places{};
        for (Live& l : state.live) {
            const Placement& p = all_[l.id];
            if (!l.ruledOut && !RegionOk(state.free, l)) l.ruledOut = true;
            if (l.ruledOut) continue;
            for (std::int32_t c : p.cell) ++open[c];
            ++places[p.where.piece];
        }
        std::int32_t fewest = -1;
        for (int i = 0; i < kWords; ++i)
            for (std::uint64_t bits = state.free.w[i]; bits != 0; bits &= bits - 1) {
                const int c = i * 64 + std::countr_zero(bits);
                if (open[c] == 0) return false;
                if (fewest < 0 || open[c] < open[fewest]) fewest = c;
            }
        if (open[fewest] == 1) {
            for (std::size_t j = 0; j < state.live.size(); ++j)
                if (!state.live[j].ruledOut && all_[state.live[j].id].cells.Test(fewest)) {
                    rule = Deduction::Region;
                    pick = static_cast<std::int32_t>(j);
                    return true;
                }
        }

        // A piece with as many places as the stock holds.
        for (std::int32_t k = 0; k < kPieceCount; ++k)
            if (places[k] < state.stock[k]) return false;
        for (std::int32_t k = 0; k < kPieceCount; ++k) {
            if (state.stock[k] == 0 || places[k] != state.stock[k]) continue;
            for (std::size_t j = 0; j < state.live.size(); ++j)
                if (!state.live[j].ruledOut && all_[state.live[j].id].where.piece == k) {
                    rule = Deduction::Count;
                    pick = static_cast<std::int32_t>(j);
                    return true;
                }
        }

        for (const Live& l : state.live)
            if (!l.ruledOut && all_[l.id].cells.Test(fewest)) guesses.push_back(l.id);
        return true;
    }

    // The counting search's rules after the fit rule: the count rule, then a branch on
    // the cell with the fewest placements, leaving out those the region rule refutes.
    bool Branch(State& state, const std::uint8_t* fit, Deduction& rule, std::int32_t& pick,
                std::vector<std::int32_t>& guesses) {
        std::array<std::int32_t, kPieceCount> places{};
        for (const Live& l : state.live) ++places[all_[l.id].where.piece];
        for (std::int32_t k = 0; k < kPieceCount; ++k) {
            if (places[k] < state.stock[k]) return false;
            if (state.stock[k] == 0 || places[k] != state.stock[k]) continue;
            for (std::size_t j = 0; j < state.live.size(); ++j)
                if (all_[state.live[j].id].where.piece == k) {
                    rule = Deduction::Count;
                    pick = static_cast<std::int32_t>(j);
                    return true;
                }
        }
        std::int32_t fewest = -1;
        for (int i = 0; i < kWords; ++i)
            for (std::uint64_t bits = state.free.w[i]; bits != 0; bits &= bits - 1) {
                const int c = i * 64 + std::countr_zero(bits);
                if (fewest < 0 || fit[c] < fit[fewest]) fewest = c;
            }
        for (Live& l : state.live)
            if (all_[l.id].cells.Test(fewest) && RegionOk(state.free, l)) guesses.push_back(l.id);
        return !guesses.empty();
    }

    std::vector<Placement> all_;
    std::int64_t budget_;
    std::optional<std::chrono::steady_clock::time_point> deadline_;
    bool asPerson_;
    std::int64_t work_ = 0;
    bool aborted_ = false;
    std::vector<SolverPlacement> path_;
    std::vector<std::vector<SolverPlacement>> found_;
};

}  // namespace

const char* DeductionName(Deduction d) {
    switch (d) {
    case Deduction::Fit: return "fit";
    case Deduction::Region: return "region";
    case Deduction::Count: return "count";
    case Deduction::None: break;
    }
    return "none";
}

namespace {

StageGrade Search(const FreeRows& free, const std::array<std::int32_t, kPieceCount>& stock, std::int64_t workBudget,
                  double seconds, bool asPerson) {
    StageGrade grade;
    Board board;
    for (std::int32_t r = 0; r < kFieldRows; ++r)
        for (std::int32_t c = 0; c < kFieldColumns; ++c)
            if (IsFree(free[r], c)) board.Set(r * kStride + c);
    std::int64_t pieces = 0;
    for (std::int32_t t : stock) {
        if (t < 0) return grade;
        pieces += t;
    }
    if (pieces * 4 != board.Count() || !RegionsFit(board)) return grade;

    State state;
    state.free = board;
    state.stock = stock;
    std::vector<Placement> all = AllPlacements(board);
    for (std::size_t i = 0; i < all.size(); ++i)
        if (stock[all[i].where.piece] > 0) state.live.push_back({static_cast<std::int32_t>(i), false, false});

    Grader grader(std::move(all), workBudget, seconds, asPerson);
    const Outcome out = grader.Explore(std::move(state));
    grade.work = grader.work();
    grade.found = grader.found();
    grade.tilings = grader.aborted() ? static_cast<std::int32_t>(grade.found.size()) : out.solutions;
    grade.decided = !grader.aborted() || grade.tilings >= 2;
    if (!grade.decided || grade.tilings != 1) return grade;
    grade.hardest = out.hardest;
    grade.guesses = out.guesses;
    grade.traps = out.traps;
    grade.deepestTrap = out.deepestTrap;
    grade.twiceExpected = out.twiceExpected;
    return grade;
}

}  // namespace

StageGrade GradeStage(const FreeRows& free, const std::array<std::int32_t, kPieceCount>& stock, std::int64_t workBudget,
                      double seconds) {
    return Search(free, stock, workBudget, seconds, true);
}

StageGrade CountTilingsQuickly(const FreeRows& free, const std::array<std::int32_t, kPieceCount>& stock,
                               std::int64_t workBudget) {
    StageGrade count = Search(free, stock, workBudget, 0, false);
    count.hardest = Deduction::None;
    count.guesses = count.traps = 0;
    count.deepestTrap = count.twiceExpected = 0;
    return count;
}

StageGrade GradeColumn(const StageTables& stage, double seconds) {
    const FreeRows free = FreeRowsFromWalls(stage.wallRows.data());
    // The solver's cuts (colourings, row and column sums, regions) refute in a few
    // positions what the grader, laying pieces as a person would, may take hours to.
    SolverLimits limits;
    limits.tilings = 1;
    limits.kept = 0;
    limits.seconds = std::min(seconds, kRefutationSeconds);
    if (SolveTilings(free, stage.stock, limits).verdict == SolverVerdict::None) return StageGrade{};
    return GradeStage(free, stage.stock, kGradeWorkBudget, seconds);
}

std::string FormatStageGrade(const StageGrade& g) {
    if (!g.decided) return "undecided: the search ran out of budget after " + std::to_string(g.work) + " placements";
    if (g.tilings == 0) return "no tiling";
    if (g.tilings > 1) return "two or more tilings: no grade";
    std::string text = "expected " + std::to_string(g.twiceExpected / 2) + (g.twiceExpected % 2 ? ".5" : ".0");
    text += " placements, hardest " + std::string(DeductionName(g.hardest));
    text += ", " + std::to_string(g.guesses) + (g.guesses == 1 ? " guess" : " guesses");
    text += ", " + std::to_string(g.traps) + (g.traps == 1 ? " trap" : " traps");
    if (g.traps > 0) text += " (deepest " + std::to_string(g.deepestTrap) + ")";
    return text;
}

const char* DifficultyWord(const StageGrade& g) {
    for (const DifficultyStep& step : kDifficultySteps)
        if (g.twiceExpected < step.twiceExpectedBelow) return step.word;
    return kHardestDifficulty;
}

std::string PlainGradeLine(const std::string& word, const std::string& figures) {
    // The words lined up in a column as wide as the longest, "very hard".
    return word + std::string(word.size() < 9 ? 9 - word.size() : 0, ' ') + "  (" + figures + ")";
}

std::string FormatPlainGrade(const StageGrade& g) {
    if (!g.decided) return PlainGradeLine("no grade", "undecided: the search gave up");
    if (g.tilings == 0) return PlainGradeLine("no grade", "no tiling: it cannot be solved");
    if (g.tilings > 1) return PlainGradeLine("no grade", "two or more tilings");
    // The two figures that tell a player most: the placements, wrong ones included,
    // which the word sums up, and how often no piece is forced.
    std::string figures =
        std::to_string(g.twiceExpected / 2) + (g.twiceExpected % 2 ? ".5" : "") + " pieces laid on average, ";
    figures +=
        g.guesses == 0 ? "never stuck" : "stuck " + std::to_string(g.guesses) + (g.guesses == 1 ? " time" : " times");
    return PlainGradeLine(DifficultyWord(g), figures);
}
