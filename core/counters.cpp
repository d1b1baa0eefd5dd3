// The two-digit stock and hint counters, drawn into the block menu pane.
#include "core/counters.h"

#include <algorithm>

#include "core/game_state.h"
#include "draw/panes.h"

namespace {

void DrawCounter(std::int32_t left, std::int32_t top, std::int32_t n) {
    if (GameState.mode == ModeEditBuild) n = kEditorStock - n;
    // The digit sheet holds 00..99; a hand-made stage file can carry anything.
    n = std::clamp(n, 0, 99);
    SetCopyMode(ImageBlockMenu, SRCCOPY);
    const std::int32_t sx = 30 * (n / 10), sy = 30 * (n % 10);
    CopyRegion(ImageBlockMenu, Rect{left, top, left + 30, top + 30}, GameState.digitSheet,
               Rect{sx, sy, sx + 30, sy + 30});
}

}  // namespace

void DrawStockCount(std::int32_t k, std::int32_t n) { DrawCounter(86 * (k / 8) + 48, 48 * (k % 8) + 18, n); }

void DrawHintCount(std::int32_t n) { DrawCounter(220, 186, n); }
