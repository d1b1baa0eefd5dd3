// The tilings of a stage as a CNF formula, solved by CaDiCaL.
#include "author/sat_tiling.h"

#include <cadical.hpp>

#include <algorithm>
#include <chrono>

#include "author/first_cell_shapes.h"
#include "author/tiling_check.h"
#include "core/field_bits.h"

namespace {

using Clock = std::chrono::steady_clock;

// Ends the solver when the stop flag is set or the time is up; CaDiCaL asks often.
class Stopper : public CaDiCaL::Terminator {
public:
    Stopper(const std::atomic<bool>* stop, double seconds) : stop_(stop), timed_(seconds > 0) {
        if (timed_)
            deadline_ =
                Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    }
    bool terminate() override {
        return (stop_ != nullptr && stop_->load(std::memory_order_relaxed)) || (timed_ && Clock::now() > deadline_);
    }

private:
    const std::atomic<bool>* stop_;
    bool timed_;
    Clock::time_point deadline_;
};

struct Placement {
    std::int32_t piece, row, column;  // the piece and its first cell in reading order
};

class Formula {
public:
    explicit Formula(CaDiCaL::Solver& solver) : solver_(solver) {}

    int NewVariable() { return ++variables_; }
    void Clause(std::initializer_list<int> lits) {
        for (int lit : lits) solver_.add(lit);
        solver_.add(0);
    }
    void Clause(const std::vector<int>& lits) {
        for (int lit : lits) solver_.add(lit);
        solver_.add(0);
    }

    // At most `most` of `lits` true, by Sinz's sequential counter: s[i][j] says that
    // at least j + 1 of the first i + 1 literals are true.
    void AtMost(const std::vector<int>& lits, std::int32_t most) {
        const std::int32_t n = static_cast<std::int32_t>(lits.size());
        if (most >= n) return;
        if (most <= 0) {
            for (int lit : lits) Clause({-lit});
            return;
        }
        std::vector<int> previous(most), current(most);
        for (std::int32_t i = 0; i < n; ++i) {
            const int x = lits[i];
            if (i == n - 1) {
                Clause({-x, -previous[most - 1]});
                break;
            }
            for (std::int32_t j = 0; j < most; ++j) current[j] = NewVariable();
            Clause({-x, current[0]});
            if (i == 0) {
                for (std::int32_t j = 1; j < most; ++j) Clause({-current[j]});
            } else {
                Clause({-previous[0], current[0]});
                for (std::int32_t j = 1; j < most; ++j) {
                    Clause({-x, -previous[j - 1], current[j]});
                    Clause({-previous[j], current[j]});
                }
                Clause({-x, -previous[most - 1]});
            }
            std::swap(previous, current);
        }
    }

    void AtLeast(const std::vector<int>& lits, std::int32_t least) {
        std::vector<int> negated(lits.size());
        std::transform(lits.begin(), lits.end(), negated.begin(), [](int lit) { return -lit; });
        AtMost(negated, static_cast<std::int32_t>(lits.size()) - least);
        if (least > static_cast<std::int32_t>(lits.size())) Clause(std::vector<int>{});
    }

private:
    CaDiCaL::Solver& solver_;
    int variables_ = 0;
};

}  // namespace

SatResult SatTilings(const FreeRows& rows, const std::array<std::int32_t, kPieceCount>& stock,
                     const SatLimits& limits) {
    SatResult out;
    SolverResult& result = out.result;
    FreeRows free{};
    std::int32_t cells = 0;
    for (std::int32_t r = 0; r < kFieldRows; ++r) {
        free[r] = FieldFreeBits(rows[r]);
        cells += CountFree(free[r]);
    }
    std::int64_t total = 0;
    for (std::int32_t n : stock) {
        if (n < 0) return out;
        total += n;
    }
    if (total * 4 != cells) return out;

    CaDiCaL::Solver solver;
    // Its own messages would land in the tool's standard output among the results.
    solver.set("quiet", 1);
    Formula formula(solver);
    // Variable v is placements[v - 1].
    std::vector<Placement> placements;
    std::array<std::vector<int>, kPieceCount> ofKind;
    std::array<std::array<std::vector<int>, kFieldColumns>, kFieldRows> over;
    for (std::int32_t k = 0; k < kPieceCount; ++k) {
        if (stock[k] == 0) continue;
        const FirstCellShape& shape = FirstCellShapes()[k];
        for (std::int32_t r = 0; r < kFieldRows; ++r)
            for (std::int32_t c = 0; c < kFieldColumns; ++c) {
                bool fits = true;
                for (int i = 0; i < 4 && fits; ++i) {
                    const std::int32_t y = r + shape.dy[i], x = c + shape.dx[i];
                    fits = x >= 0 && x < kFieldColumns && y < kFieldRows && IsFree(free[y], x);
                }
                if (!fits) continue;
                placements.push_back({k, r, c});
                const int v = formula.NewVariable();
                ofKind[k].push_back(v);
                for (int i = 0; i < 4; ++i) over[r + shape.dy[i]][c + shape.dx[i]].push_back(v);
            }
    }
    // Exactly one placement over each free cell: at least one, and no two (pairs: a
    // cell has at most four placements of each kind over it).
    for (std::int32_t r = 0; r < kFieldRows; ++r)
        for (std::int32_t c = 0; c < kFieldColumns; ++c) {
            if (!IsFree(free[r], c)) continue;
            const std::vector<int>& lits = over[r][c];
            // Nothing covers the cell: no tiling, said without the solver (which would
            // report the empty clause on standard output).
            if (lits.empty()) return out;
            formula.Clause(lits);
            for (std::size_t i = 0; i < lits.size(); ++i)
                for (std::size_t j = i + 1; j < lits.size(); ++j) formula.Clause({-lits[i], -lits[j]});
        }
    // The counts. With every cell covered once the counts add up to the stock's total,
    // so the upper bounds alone would do; the lower ones let the solver see a kind
    // running short early.
    for (std::int32_t k = 0; k < kPieceCount; ++k) {
        if (stock[k] == 0) continue;
        formula.AtMost(ofKind[k], stock[k]);
        formula.AtLeast(ofKind[k], stock[k]);
    }

    Stopper stopper(limits.stop, limits.seconds);
    solver.connect_terminator(&stopper);
    const std::int32_t wanted = std::max(limits.tilings, 1);
    for (;;) {
        const int answer = solver.solve();
        if (answer == 20) break;  // no (further) tiling
        if (answer != 10) {
            result.complete = false;
            break;
        }
        std::vector<int> chosen;
        std::vector<SolverPlacement> tiling;
        for (std::size_t i = 0; i < placements.size(); ++i) {
            const int v = static_cast<int>(i) + 1;
            if (solver.val(v) <= 0) continue;
            chosen.push_back(v);
            const Placement& p = placements[i];
            const FirstCellShape& shape = FirstCellShapes()[p.piece];
            tiling.push_back({p.piece, p.column + shape.anchorDx + 2, p.row + shape.anchorDy + 2});
        }
        if (limits.tamperModel) limits.tamperModel(tiling);
        if (!TilingMatches(tiling, free, stock)) {
            out.modelRefused = true;
            result.complete = false;
            break;
        }
        if (static_cast<std::int32_t>(result.found.size()) < limits.kept) result.found.push_back(tiling);
        if (++result.tilings >= wanted) break;
        // Another tiling differs in at least one of this one's placements.
        std::vector<int> blocking(chosen.size());
        std::transform(chosen.begin(), chosen.end(), blocking.begin(), [](int v) { return -v; });
        formula.Clause(blocking);
    }
    solver.disconnect_terminator();
    result.verdict = !result.complete     ? SolverVerdict::Undecided
                     : result.tilings > 0 ? SolverVerdict::Found
                                          : SolverVerdict::None;
    if (!out.modelRefused && result.tilings >= wanted) {
        result.complete = true;
        result.verdict = SolverVerdict::Found;
    }
    return out;
}
