// The generator's progress: how much of the run's time is gone, from the time each
// attempt took, measured, and an estimate of the attempts to come.
//
// Before the first attempt each slot's cost is estimated from its figure's free cells:
// an attempt on a figure of 110 cells costs about a hundred times one on 75. The seconds
// a unit of that estimate takes are learnt from every attempt that ended, and within a
// slot its own attempts say what one costs and how many found a stage, which says how
// many are left. The generator starts the dearest slots first, so that their own times
// replace the estimate early. Slots may run in any order and side by side; the time is
// the threads' time added up.
//
// The meter only watches: nothing of it feeds back into the stages made.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "author/solver.h"

// What an attempt of the generator on this figure is expected to cost, in units only
// the comparison of two figures gives a meaning to.
double EstimatedAttemptWork(const FreeRows& figure);

class GenerateProgressMeter {
public:
    // The reported fraction is Done() out of kTotal.
    static constexpr std::int32_t kTotal = 1000000;

    // The figures of the slots to make; a slot ends after `attemptsPerSlot` attempts or
    // once `candidatesPerSlot` of them found a stage. Slots may run side by side.
    GenerateProgressMeter(const std::vector<FreeRows>& slots, std::int32_t attemptsPerSlot,
                          std::int32_t candidatesPerSlot);

    // An attempt of slot `slot` (an index into `slots`) ended after `seconds`; `found`
    // a stage.
    void AttemptDone(std::size_t slot, double seconds, bool found);
    // Slot `slot` needs no more attempts.
    void SlotDone(std::size_t slot);

    // Never falls; kTotal once every slot is done, and only then.
    std::int32_t Done() const { return done_; }

private:
    void Update();

    struct Slot {
        double perAttempt = 0;  // an attempt's estimated placements
        double seconds = 0;     // its attempts' time so far
        std::int32_t attempts = 0, found = 0;
        bool done = false;
    };
    std::vector<Slot> slots_;
    std::int32_t attemptsPerSlot_, candidatesPerSlot_;
    std::int32_t done_ = 0;
};

// "about 40 s left", "about 3 min left": the time left when `done` of `total` took
// `elapsedSeconds`, taking the rest to go at the same pace; "" while too little is done
// to tell.
std::string TimeLeftText(double elapsedSeconds, std::int32_t done, std::int32_t total);
// The seconds left at that pace, or a negative number while too little is done to tell.
double SecondsLeft(double elapsedSeconds, std::int32_t done, std::int32_t total);
// "a few seconds left", "about 40 s left", "about 3 min left"; "" for a negative time.
std::string TimeLeftWords(double seconds);
// The time left to show now, `sinceShown` seconds after `shown` was (negative: nothing
// shown yet), when the pace says `estimate`: the count-down of what was shown while the
// estimate stays within half again of it either way, so that the words do not flip
// between neighbours as the pace wavers; else the estimate.
double SteadySecondsLeft(double shown, double sinceShown, double estimate);
