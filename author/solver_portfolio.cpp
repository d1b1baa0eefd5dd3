// The search, the turned search and the SAT solver side by side, the first answer winning.
#include "author/solver_portfolio.h"

#if KVADREL_SAT
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "author/sat_tiling.h"
#include "author/thread_clock.h"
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

#if KVADREL_SAT
// What the racers share: the first decided answer and the flag that stops the others.
struct Race {
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable changed;
    std::optional<SolverResult> own;  // the first search's result, decided or not
    std::optional<PortfolioResult> winner;
    int running = 0;

    bool refusedModel = false;  // the SAT half gave a model that is not a tiling
    double cpuSeconds = 0;      // of the racers that have finished

    // A racer's last word: the first decided answer wins and stops the rest.
    void Finish(Decider who, SolverResult result, bool refused) {
        const double cpu = CallingThreadCpuSeconds();
        std::lock_guard<std::mutex> lock(mutex);
        cpuSeconds += cpu;
        refusedModel = refusedModel || refused;
        if (who == Decider::Search) own = result;
        if (!winner && result.verdict != SolverVerdict::Undecided) {
            winner = PortfolioResult{std::move(result), who, false, 0, cpu};
            stop = true;
        }
        --running;
        changed.notify_all();
    }
};
#endif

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
#if KVADREL_SAT
    if (limits.sat) {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point start = Clock::now();
        Race race;
        std::vector<std::thread> racers;
        auto secondsLeft = [&] {
            return std::max(1e-3, limits.seconds - std::chrono::duration<double>(Clock::now() - start).count());
        };
        auto startSearch = [&](Decider who) {
            SolverLimits search = SearchLimits(limits, &race.stop);
            // All branch in reading order (SolverLimits::readingOrder), the second from
            // the last row up, the third column by column from the last column: each
            // settles stocks the others are slowest on.
            search.turned = who != Decider::Search;
            search.transposed = who == Decider::TransposedSearch;
            search.readingOrder = true;
            if (limits.seconds > 0) search.seconds = secondsLeft();
            ++race.running;
            racers.emplace_back(
                [&race, &free, &stock, search, who] { race.Finish(who, SolveTilings(free, stock, search), false); });
        };
        auto startSat = [&] {
            SatLimits sat;
            sat.tilings = limits.tilings;
            sat.kept = limits.kept;
            if (limits.seconds > 0) sat.seconds = secondsLeft();
            sat.stop = &race.stop;
            sat.tamperModel = limits.tamperModel;
            ++race.running;
            racers.emplace_back([&race, &free, &stock, sat] {
                SatResult r = SatTilings(free, stock, sat);
                race.Finish(Decider::Sat, std::move(r.result), r.modelRefused);
            });
        };
        // Who joins when: the second search and the SAT half, each after its delay,
        // unless the race is over by then.
        struct Joiner {
            double after;
            Decider who;
        };
        std::vector<Joiner> joiners;
        if (limits.turnAfter >= 0) joiners.push_back({limits.turnAfter, Decider::TurnedSearch});
        if (limits.transposeAfter >= 0) joiners.push_back({limits.transposeAfter, Decider::TransposedSearch});
        joiners.push_back({limits.satAfter, Decider::Sat});
        std::stable_sort(joiners.begin(), joiners.end(),
                         [](const Joiner& a, const Joiner& b) { return a.after < b.after; });

        std::unique_lock<std::mutex> lock(race.mutex);
        startSearch(Decider::Search);
        // The delays count the first search's own CPU time: on a busy machine the others
        // join after the same work as on an idle one, not after the same wait. (The wall
        // clock where the thread's clock cannot be read.)
        const std::function<double()> searchCpu = ThreadCpuSeconds(racers[0]);
        auto searchSeconds = [&] {
            const double cpu = searchCpu();
            return cpu >= 0 ? cpu : std::chrono::duration<double>(Clock::now() - start).count();
        };
        auto over = [&] { return race.winner.has_value() || race.running == 0; };
        for (const Joiner& j : joiners) {
            // The first search ended undecided (its own budget): the next joins at once.
            while (!over() && !race.own) {
                const double left = j.after - searchSeconds();
                if (left <= 0) break;
                race.changed.wait_for(lock, std::chrono::duration<double>(std::max(left, 2e-3)),
                                      [&] { return over() || race.own.has_value(); });
            }
            if (race.winner) break;
            if (j.who == Decider::Sat)
                startSat();
            else
                startSearch(j.who);
        }
        race.changed.wait(lock, [&] { return race.winner.has_value() || race.running == 0; });
        race.stop = true;
        lock.unlock();
        for (std::thread& t : racers) t.join();

        PortfolioResult out;
        if (race.winner) {
            out = std::move(*race.winner);
            if (out.decider == Decider::Sat && race.own) out.result.nodes = race.own->nodes;
        } else {
            // Nobody decided: the first search's partial count stands.
            out.result = race.own ? std::move(*race.own) : SolverResult{};
            out.result.verdict = SolverVerdict::Undecided;
            out.result.complete = false;
        }
        out.satRefusedModel = race.refusedModel;
        out.cpuSeconds = race.cpuSeconds;
        return out;
    }
#endif
    PortfolioResult out;
    out.result = SolveTilings(free, stock, SearchLimits(limits, nullptr));
    return out;
}
