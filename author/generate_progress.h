// The generator's progress: how much of the run's wall time is gone, from the attempts
// that ended, the ones still running and an estimate of the attempts to come.
//
// Before the first attempt each slot's cost is estimated from its figure's free cells:
// an attempt on a figure of 110 cells costs about a hundred times one on 75, and the
// biggest figures need several attempts a stage where the small ones find one nearly
// every time. The seconds a unit of that estimate takes are learnt from every attempt
// that ended, and within a slot its own attempts say what one costs and how many found
// a stage, which says how many are left. An attempt still running counts with the time
// it has run: the longer it runs, the longer it is taken to go on. The generator starts
// the dearest slots first, so that their own times replace the estimate early.
//
// The time left is the work left shared among the threads, but never less than the
// longest wait for one slot: at the end a slot may wait on a single long attempt while
// the other threads have nothing left that matters. The reported share is the time gone
// out of the time gone and the time left.
//
// Times are seconds since the run began, given by the caller with every event, so the
// meter reads no clock. It only watches: nothing of it feeds back into the stages made.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "author/solver.h"

// What an attempt of the generator on this figure is expected to cost, in units only
// the comparison of two figures gives a meaning to.
double EstimatedAttemptWork(const FreeRows& figure);
// The share of attempts on this figure expected to find a stage, before any has ended.
double EstimatedHitShare(const FreeRows& figure);

class GenerateProgressMeter {
public:
    // The reported fraction is Done() out of kTotal.
    static constexpr std::int32_t kTotal = 1000000;

    // The figures of the slots to make; a slot ends after `attemptsPerSlot` attempts or
    // once `candidatesPerSlot` of them found a stage. `threads` run the attempts, any
    // slot's beside any other's.
    GenerateProgressMeter(const std::vector<FreeRows>& slots, std::int32_t attemptsPerSlot,
                          std::int32_t candidatesPerSlot, std::int32_t threads);

    // Attempt `attempt` of slot `slot` (an index into `slots`) began at `now`.
    void AttemptBegan(std::size_t slot, std::int32_t attempt, double now);
    // It ended at `now`; `found` a stage.
    void AttemptEnded(std::size_t slot, std::int32_t attempt, double now, bool found);
    // Slot `slot` needs no more attempts; those of it still running no longer count.
    void SlotDone(std::size_t slot, double now);
    // Looks again at `now`, with no event: the attempts running have run longer.
    void Update(double now);

    // Never falls; kTotal once every slot is done, and only then.
    std::int32_t Done() const { return done_; }

private:
    struct Running {
        std::int32_t attempt;
        double began;
    };
    struct Slot {
        double perAttempt = 0;  // an attempt's estimated work
        double firstHits = 0;   // the share of attempts expected to find a stage
        double seconds = 0;     // its ended attempts' time
        std::int32_t attempts = 0, found = 0;
        std::vector<Running> running;
        bool done = false;
    };
    std::vector<Slot> slots_;
    std::int32_t attemptsPerSlot_, candidatesPerSlot_, threads_;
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
