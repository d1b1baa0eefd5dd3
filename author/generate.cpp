// The stage generator: figures from the library, each laid with one tiling and graded.
#include "author/generate.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <optional>
#include <random>
#include <thread>
#include <unordered_map>

#include "author/generate_progress.h"
#include "author/random_tiling.h"
#include "core/field_bits.h"
#include "core/pieces.h"

namespace {

constexpr std::int32_t kAttemptsPerSlot = 60;
constexpr std::int32_t kMostThreads = 64;
// The slots whose first attempts run before the rest, dearest first.
constexpr std::size_t kSampledSlots = 6;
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

// The positions the solver may visit to refute a region before the grader's count
// runs; below the size at which it builds its table of dead ends.
constexpr std::int64_t kRefuteNodes = 4000;
constexpr std::size_t kRememberedRegions = 200000;

// A region and its stock, exactly, as the count's answers are remembered by.
struct RegionKey {
    FreeRows region;
    std::array<std::int32_t, kPieceCount> stock;
    bool operator==(const RegionKey&) const = default;
};
struct RegionKeyHash {
    std::size_t operator()(const RegionKey& k) const {
        std::uint64_t h = 0x9E3779B97F4A7C15ull;
        for (std::uint16_t r : k.region) h = (h ^ r) * 0xBF58476D1CE4E5B9ull;
        for (std::int32_t n : k.stock) h = (h ^ static_cast<std::uint32_t>(n)) * 0xBF58476D1CE4E5B9ull;
        return static_cast<std::size_t>(h ^ (h >> 31));
    }
};

// Whether the grader's quick count, within its budget, finds `region` tiled by
// `stock` in exactly one way. The solver's cuts settle most regions with two tilings
// or none in a few positions, and then the count could not have found one alone;
// where the solver finds one tiling or cannot tell soon, the count decides, as its
// budget may leave a region with one tiling undecided.
bool OneTilingUncached(const FreeRows& region, const std::array<std::int32_t, kPieceCount>& stock) {
    SolverLimits limits;
    limits.tilings = 2;
    limits.nodes = kRefuteNodes;
    limits.kept = 0;
    const SolverResult solved = SolveTilings(region, stock, limits);
    if (solved.verdict == SolverVerdict::None || (solved.verdict == SolverVerdict::Found && solved.tilings >= 2))
        return false;
    const StageGrade count = CountTilingsQuickly(region, stock, kCountWorkBudget);
    return count.decided && count.tilings == 1;
}

// The same, remembered: the patches of a tiling are counted again each round, and
// most are as they were. Each thread keeps its own answers, and any answer is the
// count's own, so what it remembers changes nothing made.
bool OneTiling(const FreeRows& region, const std::array<std::int32_t, kPieceCount>& stock) {
    thread_local std::unordered_map<RegionKey, bool, RegionKeyHash> known;
    const RegionKey key{region, stock};
    if (const auto it = known.find(key); it != known.end()) return it->second;
    if (known.size() >= kRememberedRegions) known.clear();
    const bool one = OneTilingUncached(region, stock);
    known.emplace(key, one);
    return one;
}

struct Candidate {
    std::array<std::int32_t, kPieceCount> stock{};
    StageGrade grade;
};

// Lays afresh the pieces of `tiling` marked in `redo`, favouring the kinds used most
// (a stock heavy in a few kinds leaves fewer other tilings than an even one). Of a few
// fillings it keeps the first that tiles the re-laid cells in one way only, which
// removes every other tiling confined to them. False when no filling was found.
bool Relay(std::vector<SolverPlacement>& tiling, const std::vector<char>& redo, std::mt19937& random) {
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
        // The last filling stays whatever its count, so it needs none.
        if (tries + 1 == kRegionTries) break;
        if (OneTiling(region, local)) break;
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

// Set once an attempt's result can no longer matter: its slot settled on the attempts
// before it. The attempt then ends at the next patch or round, its result unused.
using Settled = std::atomic<bool>;

// Re-lays, piece by piece, each small patch (a piece and its neighbours) that its own
// pieces can tile in more than one way. Such patches are what makes most second tilings
// of a big solid figure; the whole-figure count then only has far-reaching ones left.
void RepairPatches(std::vector<SolverPlacement>& tiling, std::int32_t rings, std::mt19937& random,
                   const Settled& settled) {
    for (std::size_t i = 0; i < tiling.size(); ++i) {
        if (settled.load(std::memory_order_relaxed)) return;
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
        if (OneTiling(region, local)) continue;
        Relay(tiling, patch, random);
    }
}

// One seeded attempt: a random tiling of the figure, re-laid where a second tiling
// differs from it until the grader finds it alone. False too when `settled` cut it short.
bool Attempt(const FreeRows& figure, std::mt19937& random, const Settled& settled, Candidate& out) {
    std::vector<SolverPlacement> tiling;
    if (!RandomTiling(figure, random, kTilerBudget, {}, tiling)) return false;
    std::vector<SolverPlacement> lastOther;
    std::int32_t stuck = 0;
    bool wide = false;  // the last other tiling moved most pieces: look at wider patches
    for (std::int32_t round = 0; round < kRelayRounds; ++round) {
        RepairPatches(tiling, 1, random, settled);
        if (wide) RepairPatches(tiling, 2, random, settled);
        if (settled.load(std::memory_order_relaxed)) return false;
        std::array<std::int32_t, kPieceCount> stock{};
        for (const SolverPlacement& p : tiling) ++stock[p.piece];
        const StageGrade grade = CountTilingsQuickly(figure, stock, kCountWorkBudget);
        if (!grade.decided || grade.tilings == 0) return false;
        if (grade.tilings == 1) {
            out.stock = stock;
            out.grade = GradeStage(figure, stock, kGenerateWorkBudget);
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
        Relay(tiling, redo, random);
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
    std::vector<std::int32_t> slots;
    std::vector<FreeRows> toMake;
    for (std::int32_t s = 0; s < kStageCount; ++s)
        if (options.fill[s]) {
            slots.push_back(s);
            toMake.push_back(FigureCells(kFigures[figures[s]]));
        }
    const std::int32_t candidates = std::clamp<std::int32_t>(options.candidates, 1, kAttemptsPerSlot);
    const std::int32_t threads = std::clamp<std::int32_t>(options.threads, 1, kMostThreads);
    // The meter's clock: seconds since the run began.
    const auto began = std::chrono::steady_clock::now();
    const auto since = [began](std::chrono::steady_clock::time_point t) {
        return std::chrono::duration<double>(t - began).count();
    };
    GenerateProgressMeter meter(toMake, kAttemptsPerSlot, candidates, threads);

    // The attempts of every slot, shared out among the threads. An attempt depends only
    // on the seed, its slot and its number, and a slot's stage on its attempts in order
    // up to the one that brought the last candidate needed, so the stages are the same
    // whichever thread ran an attempt and whenever it ended.
    struct SlotRun {
        std::vector<std::optional<Candidate>> results;  // by attempt; a candidate only where one was found
        std::vector<char> ended;                        // by attempt
        std::int32_t issued = 0;                        // attempts handed out, from 0 on
        std::int32_t running = 0;
        std::int32_t foundSoFar = 0;  // among the ended ones
        std::int32_t used = -1;       // once settled: how many attempts, in order, decide the stage
        Settled settled{false};       // used >= 0, for the attempts still running to see
    };
    std::vector<SlotRun> runs(slots.size());
    for (SlotRun& run : runs) {
        run.results.resize(kAttemptsPerSlot);
        run.ended.assign(kAttemptsPerSlot, 0);
    }
    // Dearest slots first, so that the last attempts of a run are short ones.
    std::vector<std::size_t> order(slots.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&toMake](std::size_t a, std::size_t b) {
        return EstimatedAttemptWork(toMake[a]) > EstimatedAttemptWork(toMake[b]);
    });

    std::mutex lock;
    // The next attempt to run: one that a slot may still need, else one ahead of the
    // need while other attempts of its slot run (better than idling). None left: every
    // slot not yet settled has handed out all its attempts, and no more will come.
    const auto next = [&](std::size_t& slot, std::int32_t& attempt) {
        // One attempt of each of the dearest slots first: the progress learns what they
        // cost while most of the run is still ahead.
        for (std::size_t k = 0; k < std::min(order.size(), kSampledSlots); ++k)
            if (runs[order[k]].issued == 0) {
                slot = order[k];
                attempt = runs[slot].issued++;
                ++runs[slot].running;
                return true;
            }
        for (const bool ahead : {false, true})
            for (std::size_t i : order) {
                SlotRun& run = runs[i];
                if (run.used >= 0 || run.issued >= kAttemptsPerSlot) continue;
                if (!ahead && run.foundSoFar + run.running >= candidates) continue;
                slot = i;
                attempt = run.issued++;
                ++run.running;
                return true;
            }
        return false;
    };
    // Settled once the attempts ended in an unbroken row from the first hold enough
    // candidates, or are all the slot has.
    const auto settle = [candidates](SlotRun& run) {
        std::int32_t found = 0;
        for (std::int32_t a = 0; a < kAttemptsPerSlot && run.ended[a]; ++a) {
            found += run.results[a] ? 1 : 0;
            if (found == candidates || a + 1 == kAttemptsPerSlot) {
                run.used = a + 1;
                run.settled.store(true, std::memory_order_relaxed);
                return;
            }
        }
    };
    const auto worker = [&] {
        std::unique_lock<std::mutex> hold(lock);
        for (;;) {
            std::size_t i = 0;
            std::int32_t a = 0;
            if (!next(i, a)) return;
            meter.AttemptBegan(i, a, since(std::chrono::steady_clock::now()));
            if (progress) progress(meter.Done(), GenerateProgressMeter::kTotal);
            hold.unlock();
            std::seed_seq seeds{options.seed, static_cast<std::uint32_t>(slots[i]), static_cast<std::uint32_t>(a)};
            std::mt19937 random(seeds);
            Candidate c;
            const bool found = Attempt(toMake[i], random, runs[i].settled, c);
            const auto ended = std::chrono::steady_clock::now();
            hold.lock();
            SlotRun& run = runs[i];
            --run.running;
            run.ended[a] = 1;
            if (found) {
                run.results[a] = std::move(c);
                ++run.foundSoFar;
            }
            // An attempt that ended after its slot settled may have been cut short: its
            // result and its time say nothing.
            if (run.used >= 0) continue;
            settle(run);
            meter.AttemptEnded(i, a, since(ended), found);
            if (run.used >= 0) meter.SlotDone(i, since(ended));
            if (progress) progress(meter.Done(), GenerateProgressMeter::kTotal);
        }
    };
    std::vector<std::thread> helpers;
    for (std::int32_t t = 1; t < threads; ++t) helpers.emplace_back(worker);
    worker();
    for (std::thread& t : helpers) t.join();

    for (std::int32_t s = 0; s < kStageCount; ++s) {
        if (options.fill[s] || StockTotal(DecodeStageColumn(values[s])) == 0) continue;
        report[s].grade = GradeColumn(DecodeStageColumn(values[s]));
    }
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const std::int32_t s = slots[i];
        const Figure& figure = kFigures[figures[s]];
        const double target =
            options.firstGrade * std::pow(options.lastGrade / options.firstGrade, s / double(kStageCount - 1));
        // Of the candidates in the order of their attempts, the first nearest the target.
        const Candidate* best = nullptr;
        double bestDistance = 0;
        for (std::int32_t a = 0; a < runs[i].used; ++a) {
            if (!runs[i].results[a]) continue;
            const Candidate& c = *runs[i].results[a];
            const double distance = std::fabs(std::log(c.grade.Expected() / target));
            if (best == nullptr || distance < bestDistance) {
                best = &c;
                bestDistance = distance;
            }
        }
        if (best == nullptr) {
            error = "stage " + std::to_string(s + 1) + " (" + figure.name + "): no stage with one tiling in " +
                    std::to_string(kAttemptsPerSlot) + " attempts";
            return false;
        }
        values[s] = StageColumnOf(toMake[i], *best);
        report[s].made = true;
        report[s].figure = figure.name;
        report[s].grade = best->grade;
    }

    if (options.inGradeOrder) PutInGradeOrder(values, report);
    if (progress) progress(meter.Done(), GenerateProgressMeter::kTotal);
    return true;
}

void PutInGradeOrder(StageValues& values, std::array<GeneratedStage, kStageCount>& report) {
    std::vector<std::int32_t> made;
    for (std::int32_t s = 0; s < kStageCount; ++s)
        if (report[s].made) made.push_back(s);
    std::vector<std::int32_t> byGrade = made;
    std::stable_sort(byGrade.begin(), byGrade.end(), [&report](std::int32_t a, std::int32_t b) {
        return report[a].grade.twiceExpected < report[b].grade.twiceExpected;
    });
    const StageValues before = values;
    const std::array<GeneratedStage, kStageCount> reportBefore = report;
    for (std::size_t i = 0; i < made.size(); ++i) {
        values[made[i]] = before[byGrade[i]];
        report[made[i]] = reportBefore[byGrade[i]];
    }
}

std::string GeneratedStageNote(const GeneratedStage& stage) {
    std::string note = stage.figure != nullptr ? "figure " + std::string(stage.figure) + ", " : "";
    return note + "grade: " + FormatStageGrade(stage.grade);
}
