#include "tools/stagegen/generate_stages.h"

#include <cmath>
#include <cstdio>
#include <random>

#include "tools/stagegen/unique_tiling.h"

namespace {

constexpr std::uint32_t kSeed = 0x4B766472;  // fixed: the stages must come out the same every run
constexpr std::int32_t kAttemptsPerStage = 4000;
constexpr std::int32_t kCandidatesPerStage = 4;
// The search looks at most this many attempts past the best candidate so far.
constexpr std::int32_t kAttemptsAfterFirst = 20;
// The solver budget bounds the work a stage may cost, which keeps checking all
// thirty stages within a few seconds.
constexpr UniqueTilingLimits kLimits = {60, 1500000};
// The work target: 4 nodes for stage 1 (a glance) rising evenly to 300000 for stage 30.
constexpr double kFirstTarget = 4.0;
constexpr double kLastTarget = 300000.0;

double Target(std::int32_t s) {
    return kFirstTarget * std::pow(kLastTarget / kFirstTarget, static_cast<double>(s) / (kFigureCount - 1));
}

FreeRows FigureCells(const Figure& figure) {
    FreeRows free{};
    for (std::int32_t r = 0; r < kFieldRows; ++r)
        for (std::int32_t c = 0; c < kFieldColumns; ++c)
            if (figure.rows[r][c] == 'X') free[r] = static_cast<std::uint16_t>(free[r] | (1u << c));
    return free;
}

bool TryAttempt(std::int32_t s, std::int32_t a, const FreeRows& figure, UniqueTiling& found) {
    std::seed_seq seeds{kSeed, static_cast<std::uint32_t>(s), static_cast<std::uint32_t>(a)};
    std::mt19937 random(seeds);
    return FindUniqueTiling(figure, random, kLimits, found);
}

void WriteStage(StageColumn& column, const FreeRows& figure, const UniqueTiling& found) {
    column = {};
    for (std::int32_t r = 0; r < kFieldRows; ++r)
        for (std::int32_t c = 0; c < kFieldColumns; ++c)
            if ((figure[r] >> c & 1) == 0) column[kWallRow0 + r] |= 1 << (14 - c);
    for (std::int32_t t = 0; t < kPieceCount; ++t) column[kStockRow0 + t] = found.stock[t];
    SetColumnHints(column, NaturalOrder(found.tiling));
}

}  // namespace

bool GenerateStages(const std::array<std::int32_t, kFigureCount>& recorded, StageValues& values,
                    std::array<GeneratedStage, kFigureCount>& report) {
    values = {};
    std::int64_t previousNodes = 0;
    for (std::int32_t s = 0; s < kFigureCount; ++s) {
        const FreeRows figure = FigureCells(kFigures[s]);
        UniqueTiling best;
        std::int32_t bestAttempt = -1;

        if (recorded[s] >= 0 && TryAttempt(s, recorded[s], figure, best) && best.nodes > previousNodes)
            bestAttempt = recorded[s];

        // The search: the candidate nearest the target wins, ties to the earlier attempt.
        double bestDistance = 0;
        std::int32_t candidates = 0;
        for (std::int32_t a = 0; bestAttempt < 0 || (recorded[s] < 0 && candidates < kCandidatesPerStage); ++a) {
            if (a == kAttemptsPerStage || (bestAttempt >= 0 && a > bestAttempt + kAttemptsAfterFirst)) break;
            UniqueTiling found;
            if (!TryAttempt(s, a, figure, found) || found.nodes <= previousNodes) continue;
            ++candidates;
            const double distance = std::fabs(std::log(static_cast<double>(found.nodes) / Target(s)));
            if (bestAttempt < 0 || distance < bestDistance) {
                best = found;
                bestAttempt = a;
                bestDistance = distance;
            }
        }
        if (bestAttempt < 0) {
            std::fprintf(stderr, "kvadrel-stagegen: stage %d (%s): no unique tiling harder than stage %d\n", s + 1,
                         kFigures[s].name, s);
            return false;
        }
        WriteStage(values[s], figure, best);
        report[s] = {bestAttempt, static_cast<std::int32_t>(best.tiling.size()), best.nodes};
        previousNodes = best.nodes;
        std::fprintf(stderr, "stage %d: %s, %lld nodes (target %.0f), attempt %d\n", s + 1, kFigures[s].name,
                     static_cast<long long>(best.nodes), Target(s), bestAttempt);
    }
    return true;
}
