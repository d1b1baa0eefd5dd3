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
        estimates_.push_back(EstimatedAttemptWork(figure) * candidatesPerSlot);
        estimatedTotal_ += estimates_.back();
    }
    Update();
}

void GenerateProgressMeter::AttemptDone(std::int64_t work, bool found) {
    slotWork_ += static_cast<double>(work);
    ++attempts_;
    found_ += found ? 1 : 0;
    Update();
}

void GenerateProgressMeter::SlotDone() {
    if (slot_ < estimates_.size()) {
        finishedWork_ += slotWork_;
        finishedEstimate_ += estimates_[slot_];
        ++slot_;
    }
    slotWork_ = 0;
    attempts_ = found_ = 0;
    Update();
}

void GenerateProgressMeter::Update() {
    if (slot_ >= estimates_.size()) {
        done_ = kTotal;
        return;
    }
    // How far the finished slots were from their estimates scales the rest; the first
    // estimate counts as a quarter of the whole, so one odd small slot moves little.
    const double prior = estimatedTotal_ / 4;
    const double scale = (finishedWork_ + prior) / (finishedEstimate_ + prior);
    // The current slot: its attempts so far, with two attempts as first estimated
    // added, give the cost of an attempt and the share that find a stage.
    const double perAttempt = scale * estimates_[slot_] / candidatesPerSlot_;
    const double cost = (slotWork_ + 2 * perAttempt) / (attempts_ + 2);
    const double hitRate = (found_ + 2.0) / (attempts_ + 2.0);
    const double attemptsLeft =
        std::max(0.0, std::min<double>(attemptsPerSlot_ - attempts_, (candidatesPerSlot_ - found_) / hitRate));
    double left = attemptsLeft * cost;
    for (std::size_t s = slot_ + 1; s < estimates_.size(); ++s) left += scale * estimates_[s];
    const double worked = finishedWork_ + slotWork_;
    const double fraction = worked + left > 0 ? worked / (worked + left) : 0;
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
