// The stage generator: figures from the library, each laid with one tiling and graded.
#include "author/generate.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "author/generate_progress.h"
#include "author/random_tiling.h"
#include "core/field_bits.h"
#include "core/pieces.h"

namespace {

constexpr std::int32_t kAttemptsPerSlot = 60;
constexpr std::int32_t kCandidatesPerSlot = 8;
constexpr std::int32_t kRelayRounds = 40;
constexpr std::int32_t kRegionTries = 12;
constexpr std::int64_t kTilerBudget = 200000;
// The grader's budget while generating: a stage that needs more is not one to ship.
constexpr std::int64_t kGenerateWorkBudget = 40000;
constexpr std::int64_t kCountWorkBudget = 40000;

void AddCells(FreeRows& rows, const SolverPlacement& p) {
    MarkFree(rows[p.gy - 2], p.gx - 2);
    for (const Offset& o : pieceOffsets[p.piece]) MarkFree(rows[p.gy - 2 + o.dy], p.gx - 2 + o.dx);
}

bool Touches(const FreeRows& region, const SolverPlacement& p) {
    FreeRows cells{};
    AddCells(cells, p);
    for (std::int32_t r = 0; r < kFieldRows; ++r) {
        std::uint32_t around = SidewaysNeighbours(cells[r]);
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

// Lays afresh the pieces of `tiling` marked in `redo`, favouring the kinds used most
// (a stock heavy in a few kinds leaves fewer other tilings than an even one). Of a few
// fillings it keeps the first that tiles the re-laid cells in one way only, which
// removes every other tiling confined to them. False when no filling was found.
bool Relay(std::vector<SolverPlacement>& tiling, const std::vector<char>& redo, std::mt19937& random,
           std::int64_t& work) {
    FreeRows region{};
    std::vector<SolverPlacement> kept;
    std::array<std::int32_t, kPieceCount> used{};
    for (std::size_t i = 0; i < tiling.size(); ++i)
        if (redo[i]) {
            AddCells(region, tiling[i]);
        } else {
            kept.push_back(tiling[i]);
            ++used[tiling[i].piece];
        }
    std::int32_t most = 0;
    for (std::int32_t u : used) most = std::max(most, u);
    for (std::int32_t& u : used) u = most - u;
    std::vector<SolverPlacement> fill;
    bool filled = false;
    for (std::int32_t tries = 0; tries < kRegionTries; ++tries) {
        if (!RandomTiling(region, random, kTilerBudget, used, fill)) break;
        filled = true;
        std::array<std::int32_t, kPieceCount> local{};
        for (const SolverPlacement& p : fill) ++local[p.piece];
        const StageGrade inside = CountTilingsQuickly(region, local, kCountWorkBudget);
        work += inside.work;
        if (inside.decided && inside.tilings == 1) break;
    }
    if (!filled) return false;
    kept.insert(kept.end(), fill.begin(), fill.end());
    tiling = kept;
    return true;
}

// Marks the pieces touching the marked ones, each with even odds.
void MarkNeighbours(const std::vector<SolverPlacement>& tiling, std::vector<char>& redo, std::mt19937& random) {
    FreeRows region{};
    for (std::size_t i = 0; i < tiling.size(); ++i)
        if (redo[i]) AddCells(region, tiling[i]);
    for (std::size_t i = 0; i < tiling.size(); ++i)
        if (!redo[i] && random() % 2 == 0 && Touches(region, tiling[i])) redo[i] = 1;
}

// Re-lays, piece by piece, each small patch (a piece and its neighbours) that its own
// pieces can tile in more than one way. Such patches are what makes most second tilings
// of a big solid figure; the whole-figure count then only has far-reaching ones left.
void RepairPatches(std::vector<SolverPlacement>& tiling, std::int32_t rings, std::mt19937& random, std::int64_t& work) {
    for (std::size_t i = 0; i < tiling.size(); ++i) {
        std::vector<char> patch(tiling.size(), 0);
        patch[i] = 1;
        FreeRows region{};
        AddCells(region, tiling[i]);
        for (std::int32_t ring = 0; ring < rings; ++ring) {
            const FreeRows before = region;
            for (std::size_t j = 0; j < tiling.size(); ++j)
                if (!patch[j] && Touches(before, tiling[j])) {
                    patch[j] = 1;
                    AddCells(region, tiling[j]);
                }
        }
        std::array<std::int32_t, kPieceCount> local{};
        for (std::size_t j = 0; j < tiling.size(); ++j)
            if (patch[j]) ++local[tiling[j].piece];
        const StageGrade inside = CountTilingsQuickly(region, local, kCountWorkBudget);
        work += inside.work;
        if (inside.decided && inside.tilings == 1) continue;
        Relay(tiling, patch, random, work);
    }
}

// One seeded attempt: a random tiling of the figure, re-laid where a second tiling
// differs from it until the grader finds it alone. Adds the placements its counts and
// grading laid to `work`.
bool Attempt(const FreeRows& figure, std::mt19937& random, Candidate& out, std::int64_t& work) {
    std::vector<SolverPlacement> tiling;
    if (!RandomTiling(figure, random, kTilerBudget, {}, tiling)) return false;
    std::vector<SolverPlacement> lastOther;
    std::int32_t stuck = 0;
    bool wide = false;  // the last other tiling moved most pieces: look at wider patches
    for (std::int32_t round = 0; round < kRelayRounds; ++round) {
        RepairPatches(tiling, 1, random, work);
        if (wide) RepairPatches(tiling, 2, random, work);
        std::array<std::int32_t, kPieceCount> stock{};
        for (const SolverPlacement& p : tiling) ++stock[p.piece];
        const StageGrade grade = CountTilingsQuickly(figure, stock, kCountWorkBudget);
        work += grade.work;
        if (!grade.decided || grade.tilings == 0) return false;
        if (grade.tilings == 1) {
            out.stock = stock;
            out.grade = GradeStage(figure, stock, kGenerateWorkBudget);
            work += out.grade.work;
            return out.grade.decided && out.grade.tilings == 1;
        }
        // The other tiling nearest ours: the fewest pieces to lay afresh.
        const std::vector<SolverPlacement>* other = nullptr;
        std::size_t fewest = 0;
        for (const auto& found : grade.found) {
            std::size_t moved = 0;
            for (const SolverPlacement& p : tiling) moved += Contains(found, p) ? 0 : 1;
            if (moved > 0 && (other == nullptr || moved < fewest)) {
                other = &found;
                fewest = moved;
            }
        }
        wide = fewest * 2 > tiling.size();
        std::vector<char> redo(tiling.size(), 0);
        for (std::size_t i = 0; i < tiling.size(); ++i) redo[i] = Contains(*other, tiling[i]) ? 0 : 1;
        // Each round that finds the same other tiling again widens the re-laid patch.
        stuck = (other->size() == lastOther.size() &&
                 std::all_of(other->begin(), other->end(),
                             [&](const SolverPlacement& p) { return Contains(lastOther, p); }))
                    ? stuck + 1
                    : 0;
        lastOther = *other;
        const std::int32_t rings = 1 + static_cast<std::int32_t>(random() % 2) + stuck;
        for (std::int32_t ring = 0; ring < rings; ++ring) MarkNeighbours(tiling, redo, random);
        Relay(tiling, redo, random, work);
    }
    return false;
}

StageColumnValues StageColumnOf(const FreeRows& figure, const Candidate& c) {
    StageTables stage;
    for (std::int32_t r = 0; r < kFieldRows; ++r) stage.wallRows[r] = WallRowOfFreeRow(figure[r]);
    stage.stock = c.stock;
    SetPlayOrder(stage, c.grade.found[0]);
    return EncodeStageColumn(stage);
}

}  // namespace

bool GenerateStages(const GenerateOptions& options, StageValues& values,
                    std::array<GeneratedStage, kStageCount>& report, std::string& error,
                    const GenerateProgress& progress) {
    report = {};
    // Each slot's figure, known before the first attempt so that the progress can weigh
    // the slots by their figures.
    const FigureSet figures = options.figures ? *options.figures : SeedFigures(options.seed);
    std::vector<FreeRows> toMake;
    for (std::int32_t s = 0; s < kStageCount; ++s)
        if (options.fill[s]) toMake.push_back(FigureCells(kFigures[figures[s]]));
    GenerateProgressMeter meter(toMake, kAttemptsPerSlot, kCandidatesPerSlot);
    const auto tell = [&] {
        if (progress) progress(meter.Done(), GenerateProgressMeter::kTotal);
    };

    for (std::int32_t s = 0; s < kStageCount; ++s) {
        GeneratedStage& stage = report[s];
        if (!options.fill[s]) {
            if (StockTotal(DecodeStageColumn(values[s])) == 0) continue;
            stage.grade = GradeColumn(DecodeStageColumn(values[s]));
            continue;
        }
        const Figure& figure = kFigures[figures[s]];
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
            std::int64_t work = 0;
            const bool found = Attempt(cells, random, c, work);
            meter.AttemptDone(work, found);
            tell();
            if (!found) continue;
            ++candidates;
            const double distance = std::fabs(std::log(c.grade.Expected() / target));
            if (!have || distance < bestDistance) {
                best = std::move(c);
                bestDistance = distance;
                have = true;
            }
        }
        meter.SlotDone();
        if (!have) {
            error = "stage " + std::to_string(s + 1) + " (" + figure.name + "): no stage with one tiling in " +
                    std::to_string(kAttemptsPerSlot) + " attempts";
            return false;
        }
        values[s] = StageColumnOf(cells, best);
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
    tell();
    return true;
}

std::string GeneratedStageNote(const GeneratedStage& stage) {
    std::string note = stage.figure != nullptr ? "figure " + std::string(stage.figure) + ", " : "";
    return note + "grade: " + FormatStageGrade(stage.grade);
}
