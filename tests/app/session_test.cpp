// Long random sessions: after every event the field model stays consistent.
#include <gtest/gtest.h>

#include <random>

#include "app/form.h"
#include "tests/support/game_fixture.h"

namespace {

// Plays eight sessions of 3000 random steps, each session on thirty newly drawn stages, and checks
// the game state after every step that leaves the game in play mode. One generator with a fixed
// seed feeds both the stages and the events. A visit to the title screen is ended within the same
// step, so the run stays in the game itself.
class SessionTest : public GameTest {};

StageData RandomStage(std::mt19937& rng) {
    static const char* const rows[] = {"............", "#..........#", "##........##", "#.#.#..#.#.#",
                                       "......######", "############", "..##..##..##"};
    StageData d;
    for (auto& r : d.walls) r = rows[rng() % 7];
    for (auto& s : d.stock) s = static_cast<std::int32_t>(rng() % 3);
    // Hints are drawn without a look at walls or stock, so one may name a piece that does not fit
    // or is not in stock.
    for (int i = 0; i < 4; ++i)
        d.hints.push_back({static_cast<std::int32_t>(rng() % 19), static_cast<std::int32_t>(2 + rng() % 12),
                           static_cast<std::int32_t>(2 + rng() % 13)});
    return d;
}

TEST_F(SessionTest, InvariantsHoldAfterEveryEventOfLongRandomSessions) {
    std::mt19937 rng(20261214);
    for (int session = 0; session < 8; ++session) {
        std::vector<StageData> stages;
        for (int s = 0; s < 30; ++s) stages.push_back(RandomStage(rng));
        LoadStages(stages);
        for (int event = 0; event < 3000; ++event) {
            // One draw settles button and event: 45 gives button 45 % 3 = 0 and event (45 >> 2) %
            // 8 = 3, a press.
            const std::uint32_t r = rng();
            const auto button = static_cast<MouseButton>(r % 3);
            switch ((r >> 2) % 8) {
            case 0:
            case 1: MoveMain(static_cast<std::int32_t>(rng() % 364), static_cast<std::int32_t>(rng() % 390)); break;
            case 2:
            case 3:
                PressMain(button, static_cast<std::int32_t>(rng() % 364), static_cast<std::int32_t>(rng() % 390));
                break;
            case 4:
            case 5: PickFromMenu(static_cast<std::int32_t>(rng() % 19)); break;
            case 6:  // hint, reset and select buttons, mostly hints
                // The height spans 170 to 215, or 170 to 339 about one time in eight.
                PressMenu(MouseButton::Left, 180 + static_cast<std::int32_t>(rng() % 60),
                          170 + static_cast<std::int32_t>(rng() % (rng() % 8 == 0 ? 170 : 46)));
                break;
            default:
                if (GameState.mode == ModeStageSelect) PressMenu(MouseButton::Left, 200, 300);
                break;
            }
            // The title acts on the item last hovered, so the move must come before the press.
            if (!ImageMain.visible) {  // the title screen: straight back into play
                DispatchMouseMove(300, 170);
                DispatchMouseDown(MouseButton::Left, 300, 170);
            }
            if (GameState.mode == ModePlay) {
                ASSERT_TRUE(FieldInvariantsHold()) << "session " << session << " event " << event;
                ASSERT_GE(GameState.hintsLeft, 0);
                ASSERT_LE(GameState.hintsLeft, 39);
                ASSERT_TRUE(GameState.currentStage >= 0 && GameState.currentStage < 30);
            }
        }
    }
}

}  // namespace
