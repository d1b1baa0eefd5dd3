// The generator's progress: how much of the work is done, measured in the grader's and
// tiling counter's placements laid, which track time closely where attempts and stages
// do not (an attempt on a big open figure costs ten thousand times one on a small one).
//
// Before the first attempt each slot's cost is estimated from its figure: every free
// 2 x 2 square of it makes an attempt about 15% dearer, up to a ceiling the grader's
// budgets set. As slots finish the estimate of the slots to come is scaled by how far
// the finished ones were from theirs, and within a slot by its own attempts: their
// cost so far and how many found a stage, which says how many attempts are left.
//
// The meter only watches: nothing of it feeds back into the stages made.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "author/solver.h"

// What an attempt of the generator on this figure is expected to cost, in placements.
double EstimatedAttemptWork(const FreeRows& figure);

class GenerateProgressMeter {
public:
    // The reported fraction is Done() out of kTotal.
    static constexpr std::int32_t kTotal = 1000000;

    // The figures of the slots to make, in the order they are made; a slot ends after
    // `attemptsPerSlot` attempts or once `candidatesPerSlot` of them found a stage.
    GenerateProgressMeter(const std::vector<FreeRows>& slots, std::int32_t attemptsPerSlot,
                          std::int32_t candidatesPerSlot);

    // An attempt of the current slot ended, after `work` placements; `found` a stage.
    void AttemptDone(std::int64_t work, bool found);
    // The current slot ended; the next one begins.
    void SlotDone();

    // Never falls; kTotal once every slot is done.
    std::int32_t Done() const { return done_; }

private:
    void Update();

    std::vector<double> estimates_;  // each slot's cost before it began: attempts times their cost
    double estimatedTotal_ = 0;
    std::int32_t attemptsPerSlot_, candidatesPerSlot_;
    std::size_t slot_ = 0;
    double finishedWork_ = 0, finishedEstimate_ = 0;  // of the slots done
    double slotWork_ = 0;                             // of the current slot so far
    std::int32_t attempts_ = 0, found_ = 0;           // of the current slot so far
    std::int32_t done_ = 0;
};

// "about 40 s left", "about 3 min left": the time left when `done` of `total` took
// `elapsedSeconds`, taking the rest to go at the same pace; "" while too little is done
// to tell.
std::string TimeLeftText(double elapsedSeconds, std::int32_t done, std::int32_t total);
