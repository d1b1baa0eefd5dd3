// The generator's progress meter: slots weighed by their figures, corrected by the time measured.
#include "author/generate_progress.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/field_bits.h"

namespace {

// Measured on the figures of seeds 21 to 39: an attempt costs about 13% more for each
// free cell, from hundredths of a second on figures of 70 cells to seconds on 110, and
// two attempts on one figure may differ threefold. Past 120 cells the grader's budgets
// bound an attempt.
constexpr double kGrowthPerCell = 0.13;  // on a natural log scale
constexpr std::int32_t kMostCells = 120;
// The share of attempts that find a stage, by free cells, measured on the same seeds:
// nearly all up to 100 cells, about one in eight at 120. Between two rows, on the line
// between them.
struct HitsAt {
    std::int32_t cells;
    double share;
};
constexpr HitsAt kHits[] = {{100, 0.95}, {108, 0.55}, {112, 0.35}, {120, 0.12}};
// An attempt still running past what one of its slot costs is taken to run on for this
// share of the time it has run already: the long ones are the ones that last.
constexpr double kRunsOn = 0.5;

std::int32_t FreeCells(const FreeRows& figure) {
    std::int32_t cells = 0;
    for (std::uint16_t row : figure) cells += CountFree(row);
    return cells;
}

}  // namespace

double EstimatedAttemptWork(const FreeRows& figure) {
    return std::exp(kGrowthPerCell * std::min(FreeCells(figure), kMostCells));
}

double EstimatedHitShare(const FreeRows& figure) {
    const std::int32_t cells = FreeCells(figure);
    if (cells <= kHits[0].cells) return kHits[0].share;
    for (std::size_t i = 1; i < std::size(kHits); ++i)
        if (cells <= kHits[i].cells) {
            const HitsAt& a = kHits[i - 1];
            const HitsAt& b = kHits[i];
            return a.share + (b.share - a.share) * (cells - a.cells) / (b.cells - a.cells);
        }
    return std::end(kHits)[-1].share;
}

GenerateProgressMeter::GenerateProgressMeter(const std::vector<FreeRows>& slots, std::int32_t attemptsPerSlot,
                                             std::int32_t candidatesPerSlot, std::int32_t threads)
    : attemptsPerSlot_(attemptsPerSlot), candidatesPerSlot_(candidatesPerSlot), threads_(std::max(1, threads)) {
    for (const FreeRows& figure : slots) {
        Slot s;
        s.perAttempt = EstimatedAttemptWork(figure);
        s.firstHits = EstimatedHitShare(figure);
        slots_.push_back(s);
    }
    Update(0);
}

void GenerateProgressMeter::AttemptBegan(std::size_t slot, std::int32_t attempt, double now) {
    if (slot >= slots_.size() || slots_[slot].done) return;
    slots_[slot].running.push_back({attempt, now});
    Update(now);
}

void GenerateProgressMeter::AttemptEnded(std::size_t slot, std::int32_t attempt, double now, bool found) {
    if (slot >= slots_.size()) return;
    Slot& s = slots_[slot];
    const auto it =
        std::find_if(s.running.begin(), s.running.end(), [attempt](const Running& r) { return r.attempt == attempt; });
    // An attempt the meter did not see begin, or one of a slot already done, tells nothing.
    if (s.done || it == s.running.end()) return;
    s.seconds += std::max(0.0, now - it->began);
    ++s.attempts;
    s.found += found ? 1 : 0;
    s.running.erase(it);
    Update(now);
}

void GenerateProgressMeter::SlotDone(std::size_t slot, double now) {
    if (slot >= slots_.size()) return;
    slots_[slot].done = true;
    slots_[slot].running.clear();
    Update(now);
}

void GenerateProgressMeter::Update(double now) {
    // The seconds a unit of estimated work takes, from every attempt that ended; before
    // any has, from the ones running, as if each were about to end.
    double seconds = 0, work = 0, runningSeconds = 0, runningWork = 0;
    bool all = true;
    for (const Slot& s : slots_) {
        seconds += s.seconds;
        work += s.attempts * s.perAttempt;
        for (const Running& r : s.running) {
            runningSeconds += std::max(0.0, now - r.began);
            runningWork += s.perAttempt;
        }
        all = all && s.done;
    }
    if (all) {
        done_ = kTotal;
        return;
    }
    const double rate = work > 0 ? seconds / work : runningWork > 0 ? runningSeconds / runningWork : 0;
    if (rate <= 0 || now <= 0) return;  // nothing to tell yet
    // The thread-seconds left, and the longest any one slot must still wait.
    double left = 0, longest = 0;
    for (const Slot& s : slots_) {
        if (s.done) continue;
        // A slot's own attempts, with one as estimated added, give the cost of an
        // attempt; they and one attempt at the first share of hits give how many more.
        const double cost = (s.seconds + rate * s.perAttempt) / (s.attempts + 1);
        const double hits = (s.found + s.firstHits) / (s.attempts + 1);
        const double attemptsLeft =
            std::max(0.0, std::min<double>(attemptsPerSlot_ - s.attempts, (candidatesPerSlot_ - s.found) / hits));
        double wait = 0;
        for (const Running& r : s.running) {
            const double ran = std::max(0.0, now - r.began);
            const double rest = std::max(cost - ran, kRunsOn * ran);
            left += rest;
            wait = std::max(wait, rest);
        }
        const double toStart = attemptsLeft - static_cast<double>(s.running.size());
        if (toStart > 0) {
            left += toStart * cost;
            wait = std::max(wait, std::min(toStart, 1.0) * cost);
        }
        longest = std::max(longest, wait);
    }
    const double wallLeft = std::max(left / threads_, longest);
    const double fraction = now / (now + wallLeft);
    // Short of the end until the last slot is done, and never back.
    const auto reached = static_cast<std::int32_t>(std::min<double>(kTotal - 1, fraction * kTotal));
    done_ = std::max(done_, reached);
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
