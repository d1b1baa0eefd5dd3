// The search and the SAT solver side by side, the first answer winning.
#include "author/solver_portfolio.h"

#if KVADREL_SAT
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "author/sat_tiling.h"
#endif

namespace {

SolverLimits SearchLimits(const PortfolioLimits& limits, const std::atomic<bool>* stop) {
    SolverLimits search;
    search.tilings = limits.tilings;
    search.kept = limits.kept;
    search.nodes = limits.searchNodes;
    search.seconds = limits.seconds;
    search.stop = stop;
    return search;
}

}  // namespace

bool SatSolverAvailable() {
#if KVADREL_SAT
    return true;
#else
    return false;
#endif
}

PortfolioResult DecideTilings(const FreeRows& free, const std::array<std::int32_t, kPieceCount>& stock,
                              const PortfolioLimits& limits) {
    PortfolioResult out;
#if KVADREL_SAT
    if (limits.sat) {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point start = Clock::now();
        std::atomic<bool> stop{false};
        std::mutex mutex;
        std::condition_variable searchEnded;
        bool searchDone = false;
        bool satWon = false;  // guarded by `mutex`, like searchDone
        SolverResult searchResult;
        std::thread searcher([&] {
            SolverResult r = SolveTilings(free, stock, SearchLimits(limits, &stop));
            std::lock_guard<std::mutex> lock(mutex);
            searchResult = std::move(r);
            searchDone = true;
            if (searchResult.verdict != SolverVerdict::Undecided && !satWon) stop = true;
            searchEnded.notify_all();
        });
        bool searchSettled;
        {
            std::unique_lock<std::mutex> lock(mutex);
            searchEnded.wait_for(lock, std::chrono::duration<double>(limits.satAfter), [&] { return searchDone; });
            searchSettled = searchDone && searchResult.verdict != SolverVerdict::Undecided;
        }
        if (!searchSettled) {
            SatLimits sat;
            sat.tilings = limits.tilings;
            sat.kept = limits.kept;
            if (limits.seconds > 0)
                sat.seconds =
                    std::max(1e-3, limits.seconds - std::chrono::duration<double>(Clock::now() - start).count());
            sat.stop = &stop;
            sat.tamperModel = limits.tamperModel;
            SatResult satResult = SatTilings(free, stock, sat);
            out.satRefusedModel = satResult.modelRefused;
            std::lock_guard<std::mutex> lock(mutex);
            // The search may have decided while the SAT solver was being stopped: the
            // first to decide is the answer.
            const bool searchFirst = searchDone && searchResult.verdict != SolverVerdict::Undecided;
            if (!searchFirst && satResult.result.verdict != SolverVerdict::Undecided) {
                satWon = true;
                stop = true;
                out.result = std::move(satResult.result);
                out.decider = Decider::Sat;
            }
        }
        searcher.join();
        if (out.decider == Decider::Sat) {
            out.result.nodes = searchResult.nodes;
        } else {
            out.result = std::move(searchResult);
        }
        return out;
    }
#endif
    out.result = SolveTilings(free, stock, SearchLimits(limits, nullptr));
    return out;
}
