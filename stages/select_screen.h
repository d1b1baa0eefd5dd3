// The stage select screen (and the editor's slot choice on the same grid).
#pragma once

#include <cstdint>

struct GridCell {
    std::int32_t col, row;
};
GridCell PointerToCell(std::int32_t X, std::int32_t Y);

void DrawSelectScreen();
void EnterStageSelect();
void LeaveStageSelect();
void SelectMouseMove(std::int32_t X, std::int32_t Y);
void SelectMouseDown(std::int32_t X, std::int32_t Y);
