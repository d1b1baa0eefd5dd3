// The generator's progress meter: slots weighed by their figures, corrected by the work measured.
#include "author/generate_progress.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "core/field_bits.h"

namespace {

// Fitted to the placements per attempt of the thirty shipped figures: from about a
// dozen on a figure without a free 2 x 2 square to a few hundred thousand on big open
// ones, where the grader's budgets cap it. The fit is within a factor of three for
// most figures; the measured work corrects it as slots finish.
constexpr double kWorkPerAttemptOfNone = 12;
constexpr double kGrowthPerSquare = 1.15;
constexpr double kMostWorkPerAttempt = 250000;
// What a placement was first thought to take, before any attempt ended.
constexpr double kFirstSecondsPerPlacement = 1e-6;

std::int32_t FreeSquares(const FreeRows& figure) {
    std::int32_t squares = 0;
    for (std::int32_t r = 0; r + 1 < kFieldRows; ++r) {
        const std::uint32_t both = figure[r] & figure[r + 1];
        squares += std::popcount(PairsInRow(both));
    }
    return squares;
}

}  // namespace

double EstimatedAttemptWork(const FreeRows& figure) {
    return std::min(kWorkPerAttemptOfNone * std::pow(kGrowthPerSquare, FreeSquares(figure)), kMostWorkPerAttempt);
}

GenerateProgressMeter::GenerateProgressMeter(const std::vector<FreeRows>& slots, std::int32_t attemptsPerSlot,
                                             std::int32_t candidatesPerSlot)
    : attemptsPerSlot_(attemptsPerSlot), candidatesPerSlot_(candidatesPerSlot) {
    for (const FreeRows& figure : slots) {
        slots_.push_back({EstimatedAttemptWork(figure)});
        meanPerAttempt_ += slots_.back().perAttempt / static_cast<double>(slots.size());
    }
    Update();
}

void GenerateProgressMeter::AttemptDone(std::size_t slot, double seconds, bool found) {
    if (slot >= slots_.size()) return;
    Slot& s = slots_[slot];
    s.seconds += std::max(0.0, seconds);
    ++s.attempts;
    s.found += found ? 1 : 0;
    Update();
}

void GenerateProgressMeter::SlotDone(std::size_t slot) {
    if (slot >= slots_.size()) return;
    slots_[slot].done = true;
    Update();
}

void GenerateProgressMeter::Update() {
    // The seconds a placement takes, from every attempt that ended, with two average
    // attempts at the first guess added so that the first few move it little.
    double seconds = 0, placements = 0;
    bool all = true;
    for (const Slot& s : slots_) {
        seconds += s.seconds;
        placements += s.attempts * s.perAttempt;
        all = all && s.done;
    }
    if (all) {
        done_ = kTotal;
        return;
    }
    const double prior = 2 * meanPerAttempt_;
    const double rate = (seconds + prior * kFirstSecondsPerPlacement) / (placements + prior);
    double left = 0;
    for (const Slot& s : slots_) {
        if (s.done) continue;
        // A slot under way: its attempts so far, with two attempts as estimated added,
        // give the cost of an attempt and the share that find a stage.
        const double cost = (s.seconds + 2 * rate * s.perAttempt) / (s.attempts + 2);
        const double hitRate = (s.found + 2.0) / (s.attempts + 2.0);
        const double attemptsLeft =
            std::max(0.0, std::min<double>(attemptsPerSlot_ - s.attempts, (candidatesPerSlot_ - s.found) / hitRate));
        left += attemptsLeft * cost;
    }
    const double fraction = seconds + left > 0 ? seconds / (seconds + left) : 0;
    // Short of the end until the last slot is done, and never back.
    const auto now = static_cast<std::int32_t>(std::min<double>(kTotal - 1, fraction * kTotal));
    done_ = std::max(done_, now);
}

std::string TimeLeftText(double elapsedSeconds, std::int32_t done, std::int32_t total) {
    // Below a hundredth done the pace says little yet.
    if (total <= 0 || done >= total || done * 100LL < total || elapsedSeconds <= 0) return "";
    const double left = elapsedSeconds * (total - done) / done;
    if (left < 10) return "a few seconds left";
    if (left < 90) return "about " + std::to_string(static_cast<int>(std::lround(left / 5)) * 5) + " s left";
    return "about " + std::to_string(std::lround(left / 60)) + " min left";
}
