// The generator's progress meter: slots weighed by their figures, corrected by the work measured.
#include "author/generate_progress.h"

#include <algorithm>
#include <cmath>

#include "core/field_bits.h"

namespace {

// Measured on the figures of seeds 21 to 26: an attempt costs about 14% more for each
// free cell, from hundredths of a second on figures of 70 cells to seconds on 110, and
// two attempts on one figure may differ threefold. Past 120 cells the grader's budgets
// bound an attempt.
constexpr double kGrowthPerCell = 0.13;  // on a natural log scale
constexpr std::int32_t kMostCells = 120;
// Before a slot's own attempts tell: the share of its attempts that find a stage. Big
// figures need two to four attempts a stage; small ones find one nearly every time.
constexpr double kFirstHits = 0.6;

std::int32_t FreeCells(const FreeRows& figure) {
    std::int32_t cells = 0;
    for (std::uint16_t row : figure) cells += CountFree(row);
    return cells;
}

}  // namespace

double EstimatedAttemptWork(const FreeRows& figure) {
    return std::exp(kGrowthPerCell * std::min(FreeCells(figure), kMostCells));
}

GenerateProgressMeter::GenerateProgressMeter(const std::vector<FreeRows>& slots, std::int32_t attemptsPerSlot,
                                             std::int32_t candidatesPerSlot)
    : attemptsPerSlot_(attemptsPerSlot), candidatesPerSlot_(candidatesPerSlot) {
    for (const FreeRows& figure : slots) slots_.push_back({EstimatedAttemptWork(figure)});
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
    // The seconds a unit of estimated work takes, from every attempt that ended.
    double seconds = 0, work = 0;
    bool all = true;
    for (const Slot& s : slots_) {
        seconds += s.seconds;
        work += s.attempts * s.perAttempt;
        all = all && s.done;
    }
    if (all) {
        done_ = kTotal;
        return;
    }
    if (work <= 0) return;  // nothing ended yet: nothing to tell
    const double rate = seconds / work;
    double left = 0;
    for (const Slot& s : slots_) {
        if (s.done) continue;
        // A slot's own attempts, with one as estimated added, give the cost of an
        // attempt; they and one attempt at the first share of hits give how many more.
        const double cost = (s.seconds + rate * s.perAttempt) / (s.attempts + 1);
        const double hits = (s.found + kFirstHits) / (s.attempts + 1);
        const double attemptsLeft =
            std::max(0.0, std::min<double>(attemptsPerSlot_ - s.attempts, (candidatesPerSlot_ - s.found) / hits));
        left += attemptsLeft * cost;
    }
    const double fraction = seconds / (seconds + left);
    // Short of the end until the last slot is done, and never back.
    const auto now = static_cast<std::int32_t>(std::min<double>(kTotal - 1, fraction * kTotal));
    done_ = std::max(done_, now);
}

double SecondsLeft(double elapsedSeconds, std::int32_t done, std::int32_t total) {
    // Below a hundredth done the pace says little yet.
    if (total <= 0 || done >= total || done * 100LL < total || elapsedSeconds <= 0) return -1;
    return elapsedSeconds * (total - done) / done;
}

std::string TimeLeftWords(double left) {
    if (left < 0) return "";
    if (left < 10) return "a few seconds left";
    if (left < 90) return "about " + std::to_string(static_cast<int>(std::lround(left / 5)) * 5) + " s left";
    return "about " + std::to_string(std::lround(left / 60)) + " min left";
}

std::string TimeLeftText(double elapsedSeconds, std::int32_t done, std::int32_t total) {
    return TimeLeftWords(SecondsLeft(elapsedSeconds, done, total));
}

double SteadySecondsLeft(double shown, double sinceShown, double estimate) {
    constexpr double kSteady = 1.5;
    if (shown < 0 || estimate < 0) return estimate;
    const double countDown = std::max(0.0, shown - std::max(0.0, sinceShown));
    if (estimate <= countDown * kSteady && estimate * kSteady >= countDown) return countDown;
    return estimate;
}
