// window-stress-events: random pointer events for the real window, as replay lines.
//
//   window-stress-events COUNT SEED OUT.txt     (run where ./bmp holds the art)
//
// The events are tried on the headless game as they are made, so that the list
// never opens a dialog or a message box (the title menu's open, save and quit items;
// finishing a build with no piece) and never lets the window system see a double
// click that the list does not say: every left press lies more than 4 pixels from
// the one before unless the two make a dblclick line. A press is written as a move
// to its place and the press, as xdotool does it.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "app/form.h"
#include "app/pointer_input.h"
#include "core/game_state.h"
#include "draw/bmp_file.h"
#include "draw/headless_platform.h"
#include "draw/panes.h"

namespace {

struct Point {
    std::int32_t x, y;
};

bool In(std::int32_t v, std::int32_t lo, std::int32_t hi) { return v >= lo && v <= hi; }

// Hovering over the title's open, save or quit item would arm it for the next press.
bool ArmsAFileOrQuitItem(Point p) { return ImageTitle.visible && In(p.x, 277, 359) && In(p.y, 232, 323); }

// The finish button of the editor with nothing built shows a message box.
bool ShowsTheEditorsMessage(MouseButton b, Point p) {
    return b != MouseButton::Right && ImageBlockMenu.visible && GameState.mode == ModeEditBuild &&
           GameState.placedCount == 0 && In(p.x, 380 + 192, 380 + 240) && In(p.y, 264, 312);
}

const char* Name(MouseButton b) {
    switch (b) {
    case MouseButton::Left: return "left";
    case MouseButton::Right: return "right";
    default: return "middle";
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: window-stress-events COUNT SEED OUT.txt\n", stderr);
        return 2;
    }
    const long count = std::atol(argv[1]);
    std::mt19937 rng(static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10)));
    std::FILE* out = std::fopen(argv[3], "w");
    if (!out) {
        std::perror(argv[3]);
        return 1;
    }
    HeadlessPlatform platform;
    SetCurrentPlatform(&platform);
    CreatePanes();
    try {
        InitGame();
    } catch (const BitmapError& e) {
        std::fprintf(stderr, "window-stress-events: %s\n", e.what());
        return 1;
    }

    // One draw per expression where two would be unsequenced: a seed means the same
    // events from every compiler.
    auto pick = [&](std::int32_t n) { return static_cast<std::int32_t>(rng() % static_cast<std::uint32_t>(n)); };
    auto randomButton = [&] {
        const std::int32_t r = pick(10);
        return r < 7 ? MouseButton::Left : r < 9 ? MouseButton::Right : MouseButton::Middle;
    };
    Point lastLeft{-100, -100};
    long written = 0;
    long inMode[5] = {}, onTitle = 0;
    while (written < count) {
        if (ImageTitle.visible)
            ++onTitle;
        else if (In(GameState.mode, 0, 4))
            ++inMode[GameState.mode];
        const std::int32_t r = pick(100);
        Point p{pick(639), pick(390)};
        MouseButton button = MouseButton::Left;
        enum { Move, Press, DoubleClick } kind = Press;
        if (ImageTitle.visible && pick(2) == 0) {
            const std::int32_t item = pick(2);  // play or edit
            p = {280 + pick(80), 166 + 33 * item + pick(26)};
        } else if (r < 30) {
            kind = Move;
        } else if (r < 55) {  // a field cell, near its centre
            const std::int32_t column = pick(14), row = pick(15);
            p = {26 * column + 6 + pick(14), 26 * row + 6 + pick(14)};
            button = randomButton();
        } else if (r < 70) {  // a piece of the block menu
            const std::int32_t k = pick(19);
            p = {380 + 86 * (k / 8) + 4 + pick(40), 48 * (k % 8) + 4 + pick(40)};
        } else if (r < 82) {  // the buttons beside them
            p = {380 + 172 + pick(68), 168 + pick(216)};
        } else if (r < 95 || GameState.mode != ModeStageSelect || !ImageMain.visible) {
            button = randomButton();
        } else {  // a double click on the select screen starts a stage
            kind = DoubleClick;
            p = {26 + pick(312), 26 + pick(280)};
        }
        if (kind != Move && button == MouseButton::Left && std::abs(p.x - lastLeft.x) <= 4 &&
            std::abs(p.y - lastLeft.y) <= 4)
            continue;
        if (ArmsAFileOrQuitItem(p) || (kind == Press && ShowsTheEditorsMessage(button, p))) continue;

        DispatchMouseMove(p.x, p.y);
        std::fprintf(out, "move %d %d\n", p.x, p.y);
        ++written;
        if (kind == Press) {
            DispatchPress(button, 1, p.x, p.y);
            DispatchMouseUp(button, p.x, p.y);
            std::fprintf(out, "press %s %d %d\n", Name(button), p.x, p.y);
            ++written;
        } else if (kind == DoubleClick) {
            for (int click = 1; click <= 2; ++click) {
                DispatchPress(MouseButton::Left, click, p.x, p.y);
                DispatchMouseUp(MouseButton::Left, p.x, p.y);
            }
            std::fprintf(out, "dblclick %d %d\n", p.x, p.y);
            ++written;
        }
        if (kind != Move && button == MouseButton::Left) lastLeft = p;
        if (!platform.boxes.empty() || platform.openDialogsRun || platform.saveDialogsRun || QuitRequested()) {
            std::fprintf(stderr, "window-stress-events: event %ld opened a box, a dialog or quit\n", written);
            return 1;
        }
    }
    std::fclose(out);
    const auto& g = GameState;
    std::printf(
        "%ld events; tries in play %ld, stage select %ld, build %ld, slot %ld, record %ld, title %ld; "
        "the game ends in mode %d on stage %d\n",
        written, inMode[0], inMode[1], inMode[2], inMode[3], inMode[4], onTitle, g.mode, g.currentStage);
    FormDestroy();
    SetCurrentPlatform(nullptr);
    return 0;
}
