#include "author/generate.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "author/random_tiling.h"
#include "core/pieces.h"

namespace {

constexpr std::int32_t kAttemptsPerSlot = 60;
constexpr std::int32_t kCandidatesPerSlot = 8;
constexpr std::int32_t kRelayRounds = 40;
constexpr std::int64_t kTilerBudget = 200000;
// The grader's budget while generating: a stage that needs more is not one to ship.
constexpr std::int64_t kGenerateWorkBudget = 40000;
constexpr std::int64_t kCountWorkBudget = 40000;

void AddCells(FreeRows& rows, const SolverPlacement& p) {
    rows[p.gy - 2] = static_cast<std::uint16_t>(rows[p.gy - 2] | (1u << (p.gx - 2)));
    for (const Offset& o : pieceOffsets[p.piece])
        rows[p.gy - 2 + o.dy] = static_cast<std::uint16_t>(rows[p.gy - 2 + o.dy] | (1u << (p.gx - 2 + o.dx)));
}

bool Touches(const FreeRows& region, const SolverPlacement& p) {
    FreeRows cells{};
    AddCells(cells, p);
    for (std::int32_t r = 0; r < kFieldRows; ++r) {
        std::uint32_t around = (cells[r] << 1) | (cells[r] >> 1);
        if (r > 0) around |= cells[r - 1];
        if (r + 1 < kFieldRows) around |= cells[r + 1];
        if (around & region[r]) return true;
    }
    return false;
}

bool Contains(const std::vector<SolverPlacement>& tiling, const SolverPlacement& p) {
    for (const SolverPlacement& q : tiling)
        if (p.piece == q.piece && p.gx == q.gx && p.gy == q.gy) return true;
    return false;
}

struct Candidate {
    std::array<std::int32_t, kPieceCount> stock{};
    StageGrade grade;
};

// One seeded attempt: a random tiling of the figure, re-laid where a second tiling
// differs from it until the grader finds it alone.
bool Attempt(const FreeRows& figure, std::mt19937& random, Candidate& out) {
    std::vector<SolverPlacement> tiling;
    if (!RandomTiling(figure, random, kTilerBudget, {}, tiling)) return false;
    for (std::int32_t round = 0; round < kRelayRounds; ++round) {
        std::array<std::int32_t, kPieceCount> stock{};
        for (const SolverPlacement& p : tiling) ++stock[p.piece];
        const StageGrade grade = CountTilingsQuickly(figure, stock, kCountWorkBudget);
        if (!grade.decided || grade.tilings == 0) return false;
        if (grade.tilings == 1) {
            out.stock = stock;
            out.grade = GradeStage(figure, stock, kGenerateWorkBudget);
            return out.grade.decided && out.grade.tilings == 1;
        }
        // A tiling other than ours; lay afresh our pieces it moves, and some neighbours.
        const std::vector<SolverPlacement>* other = &grade.found[0];
        for (const auto& found : grade.found) {
            bool same = true;
            for (const SolverPlacement& p : found) same = same && Contains(tiling, p);
            if (!same) other = &found;
        }
        std::vector<char> redo(tiling.size(), 0);
        FreeRows region{};
        for (std::size_t i = 0; i < tiling.size(); ++i)
            if (!Contains(*other, tiling[i])) {
                redo[i] = 1;
                AddCells(region, tiling[i]);
            }
        const std::int32_t rings = 1 + static_cast<std::int32_t>(random() % 2);
        for (std::int32_t ring = 0; ring < rings; ++ring) {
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
        // Re-laid pieces favour the kinds used most: a stock heavy in a few kinds leaves
        // fewer other tilings than an even one.
        std::vector<SolverPlacement> fill;
        std::int32_t most = 0;
        for (std::int32_t u : used) most = std::max(most, u);
        for (std::int32_t& u : used) u = most - u;
        if (!RandomTiling(region, random, kTilerBudget, used, fill)) continue;
        kept.insert(kept.end(), fill.begin(), fill.end());
        tiling = kept;
    }
    return false;
}

void WriteStage(StageColumn& column, const FreeRows& figure, const Candidate& c) {
    column = {};
    for (std::int32_t r = 0; r < kFieldRows; ++r)
        for (std::int32_t col = 0; col < kFieldColumns; ++col)
            if ((figure[r] >> col & 1) == 0) column[kWallRow0 + r] |= 1 << (14 - col);
    for (std::int32_t t = 0; t < kPieceCount; ++t) column[kStockRow0 + t] = c.stock[t];
    SetColumnHints(column, c.grade.found[0]);
}

}  // namespace

bool GenerateStages(const GenerateOptions& options, StageValues& values,
                    std::array<GeneratedStage, kStageCount>& report, std::string& error,
                    const GenerateProgress& progress) {
    report = {};
    std::int32_t slots = 0;
    for (bool f : options.fill) slots += f ? 1 : 0;
    const std::int32_t total = slots * kAttemptsPerSlot;
    std::int32_t done = 0;

    for (std::int32_t s = 0; s < kStageCount; ++s) {
        GeneratedStage& stage = report[s];
        if (!options.fill[s]) {
            if (ColumnStockTotal(values[s]) == 0) continue;
            stage.grade = GradeColumn(values[s]);
            continue;
        }
        const Figure& figure = kFigures[s];
        const FreeRows cells = FigureCells(figure);
        const double target =
            options.firstGrade * std::pow(options.lastGrade / options.firstGrade, s / double(kStageCount - 1));

        Candidate best;
        bool have = false;
        double bestDistance = 0;
        std::int32_t candidates = 0;
        std::int32_t a = 0;
        for (; a < kAttemptsPerSlot && candidates < kCandidatesPerSlot; ++a) {
            std::seed_seq seeds{options.seed, static_cast<std::uint32_t>(s), static_cast<std::uint32_t>(a)};
            std::mt19937 random(seeds);
            Candidate c;
            const bool found = Attempt(cells, random, c);
            if (progress) progress(++done, total);
            if (!found) continue;
            ++candidates;
            const double distance = std::fabs(std::log(c.grade.Expected() / target));
            if (!have || distance < bestDistance) {
                best = std::move(c);
                bestDistance = distance;
                have = true;
            }
        }
        done += kAttemptsPerSlot - a;
        if (!have) {
            error = "stage " + std::to_string(s + 1) + " (" + figure.name + "): no stage with one tiling in " +
                    std::to_string(kAttemptsPerSlot) + " attempts";
            return false;
        }
        WriteStage(values[s], cells, best);
        stage.made = true;
        stage.figure = figure.name;
        stage.grade = std::move(best.grade);
    }

    // The made stages in rising grade, each slot keeping its place among the kept ones.
    std::vector<std::int32_t> made;
    for (std::int32_t s = 0; s < kStageCount; ++s)
        if (report[s].made) made.push_back(s);
    std::vector<std::int32_t> order = made;
    std::stable_sort(order.begin(), order.end(), [&report](std::int32_t a, std::int32_t b) {
        return report[a].grade.twiceExpected < report[b].grade.twiceExpected;
    });
    const StageValues before = values;
    const std::array<GeneratedStage, kStageCount> reportBefore = report;
    for (std::size_t i = 0; i < made.size(); ++i) {
        values[made[i]] = before[order[i]];
        report[made[i]] = reportBefore[order[i]];
    }
    if (progress) progress(total, total);
    return true;
}

std::string GeneratedStageNote(const GeneratedStage& stage) {
    std::string note = stage.figure != nullptr ? "figure " + std::string(stage.figure) + ", " : "";
    return note + "grade: " + FormatStageGrade(stage.grade);
}
