// kvadrel-soak: a long headless session of random pointer events in every mode, the
// title menu and the editor included, with scripted dialog answers (saves into a
// scratch folder, opens of good and broken files). After every event the session
// driver checks the field model where it holds, the stage tables against the stage
// image, and that no surface, table or count has left its range.
//
//   kvadrel-soak [EVENTS [SEED]]     EVENTS defaults to $KVADREL_SOAK_EVENTS or 1000000
//
// Exit status 0 when every check held and every mode, screen and file outcome was
// reached; 1 with the failed check, the seed and the last events otherwise.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <random>
#include <string>

#include "draw/panes.h"
#include "tests/fuzz/session_driver.h"
#include "tests/support/game_fixture.h"

namespace {

constexpr std::int64_t kEventsPerSession = 20000;

// Stages small enough for random play to clear now and then, with hints that are
// sometimes right, sometimes outside the field, and now and then values no editor
// writes (a stock over 40, wall bits outside the field).
Surface RandomStages(std::mt19937& rng) {
    static const char* const rows[] = {"............", "#..........#", "##........##", "#.#.#..#.#.#",
                                       "......######", "############", "..##..##..##", "###...###..."};
    std::vector<StageData> stages;
    for (int s = 0; s < 30; ++s) {
        StageData d;
        for (auto& r : d.walls) r = rows[rng() % 8];
        const int kinds = 1 + static_cast<int>(rng() % 3);
        for (int i = 0; i < kinds; ++i) d.stock[rng() % 19] += static_cast<std::int32_t>(1 + rng() % 2);
        const int hints = static_cast<int>(rng() % 5);
        for (int i = 0; i < hints; ++i)
            d.hints.push_back({static_cast<std::int32_t>(rng() % 19), static_cast<std::int32_t>(1 + rng() % 14),
                               static_cast<std::int32_t>(1 + rng() % 15)});
        stages.push_back(d);
    }
    Surface picture = MakeStageImage(stages);
    if (rng() % 4 == 0) {
        // One draw per statement: the order of arguments is the compiler's, a seed's is not.
        auto write = [&](std::int32_t firstRow, std::uint32_t rows, COLORREF value) {
            const auto x = static_cast<std::int32_t>(rng() % 30);
            const auto y = firstRow + static_cast<std::int32_t>(rng() % rows);
            WritePixel(picture, x, y, value);
        };
        write(13, 19, 99);
        write(0, 13, 0xFFFFFF);
        write(32, 39, static_cast<COLORREF>(rng() & 0xFFFFFF));
    }
    return picture;
}

SessionEvent RandomEvent(std::mt19937& rng) {
    using K = SessionEvent::Kind;
    auto pick = [&](std::uint32_t n) { return static_cast<std::int32_t>(rng() % n); };
    const auto button = static_cast<MouseButton>(rng() % 8 < 6 ? 0 : 1 + rng() % 2);  // mostly left
    const std::int32_t r = pick(100);
    if (r < 22) return {K::Move, MouseButton::Left, pick(639), pick(390)};
    if (r < 34) return {K::MoveCell, MouseButton::Left, 1 + pick(14), 1 + pick(15)};
    if (r < 56) return {K::PressCell, button, 1 + pick(14), 1 + pick(15)};
    if (r < 64) return {K::Press, button, pick(639), pick(390)};
    if (r < 76) return {K::PickPiece, MouseButton::Left, pick(19), pick(48 * 48)};
    if (r < 90) return {K::MenuButton, MouseButton::Left, pick(kMenuButtonCount), pick(64 * 48)};
    if (r < 92) return {K::DoubleClick, MouseButton::Left, pick(639), pick(390)};
    // The quit item ends the session: one title choice in fifty.
    if (r < 98) return {K::TitleItem, MouseButton::Left, pick(50) == 0 ? 5 : 1 + pick(4), pick(64)};
    if (r < 99) return {K::OpenAnswer, MouseButton::Left, pick(64), 0};
    return {K::SaveAnswer, MouseButton::Left, pick(64), 0};
}

std::string Describe(const SessionEvent& e) {
    static const char* const names[] = {"move",       "press",       "dblclick",   "move-cell",   "press-cell",
                                        "pick-piece", "menu-button", "title-item", "open-answer", "save-answer"};
    static const char* const buttons[] = {"left", "right", "middle"};
    return std::string(names[static_cast<int>(e.kind)]) + " " + buttons[static_cast<int>(e.button)] + " " +
           std::to_string(e.x) + " " + std::to_string(e.y);
}

}  // namespace

int main(int argc, char** argv) {
    std::int64_t total = 1000000;
    if (const char* env = std::getenv("KVADREL_SOAK_EVENTS")) total = std::atoll(env);
    if (argc > 1) total = std::atoll(argv[1]);
    const std::uint32_t seed = argc > 2 ? static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10)) : 1;
    if (total <= 0) {
        std::fputs("usage: kvadrel-soak [EVENTS [SEED]]\n", stderr);
        return 2;
    }

    const std::string dir =
        (std::filesystem::temp_directory_path() / ("kvadrel-soak-" + std::to_string(::getpid()))).string();
    int status = 0;
    {
        SessionDriver driver(dir);
        std::mt19937 rng(seed);
        std::deque<std::string> recent;
        std::int64_t done = 0;
        while (done < total && status == 0) {
            if (!driver.Start(RandomStages(rng))) {
                std::fprintf(stderr, "kvadrel-soak: %s\n", driver.Failure().c_str());
                status = 1;
                break;
            }
            for (std::int64_t n = 0; n < kEventsPerSession && done < total; ++n, ++done) {
                // On the title screen most events choose an item, as a player would.
                SessionEvent e = RandomEvent(rng);
                if (ImageTitle.visible && rng() % 2 == 0)
                    e = {SessionEvent::Kind::TitleItem, MouseButton::Left, 1 + static_cast<std::int32_t>(rng() % 4),
                         static_cast<std::int32_t>(rng() % 64)};
                recent.push_back(Describe(e));
                if (recent.size() > 12) recent.pop_front();
                if (!driver.Apply(e)) break;
                if (driver.QuitRequested()) break;  // the title menu's quit item: the program ends
            }
            if (driver.Failure().empty() && !driver.QuitRequested()) {
                const auto slot = static_cast<std::int32_t>(rng() % 30);
                driver.WriteSaveAndReload(slot, static_cast<std::int32_t>(rng() % 19));
            }
            if (driver.Failure().empty()) driver.CheckPixels();
            if (!driver.Failure().empty()) {
                std::fprintf(stderr, "kvadrel-soak: seed %u, event %lld: %s\nlast events:\n", seed,
                             static_cast<long long>(driver.Counts().events), driver.Failure().c_str());
                for (const std::string& r : recent) std::fprintf(stderr, "  %s\n", r.c_str());
                status = 1;
            }
        }

        const SessionCounts& c = driver.Counts();
        std::printf("events %lld in %lld sessions (seed %u)\n", static_cast<long long>(c.events),
                    static_cast<long long>(c.sessions), seed);
        std::printf("events in play %lld, stage select %lld, build %lld, slot %lld, record %lld, on the title %lld\n",
                    static_cast<long long>(c.eventsInMode[0]), static_cast<long long>(c.eventsInMode[1]),
                    static_cast<long long>(c.eventsInMode[2]), static_cast<long long>(c.eventsInMode[3]),
                    static_cast<long long>(c.eventsInMode[4]), static_cast<long long>(c.eventsOnTitle));
        std::printf("stages cleared %lld, slots written %lld, editor message boxes %lld\n",
                    static_cast<long long>(c.stagesCleared), static_cast<long long>(c.slotsWritten),
                    static_cast<long long>(c.messageBoxes));
        std::printf("opens loaded %lld, refused %lld; saves written %lld, refused %lld\n",
                    static_cast<long long>(c.opensLoaded), static_cast<long long>(c.opensRefused),
                    static_cast<long long>(c.savesWritten), static_cast<long long>(c.savesRefused));

        // A soak that never reached a mode or an outcome has not tested it.
        const bool everywhere = c.eventsInMode[0] && c.eventsInMode[1] && c.eventsInMode[2] && c.eventsInMode[3] &&
                                c.eventsInMode[4] && c.eventsOnTitle && c.stagesCleared && c.slotsWritten &&
                                c.opensLoaded && c.opensRefused && c.savesWritten && c.savesRefused;
        if (status == 0 && total >= 20000 && !everywhere) {
            std::fputs("kvadrel-soak: some mode or file outcome was never reached\n", stderr);
            status = 1;
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    if (status == 0) std::puts("all checks held");
    return status;
}
