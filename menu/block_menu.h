// The block menu panel: its art, the piece zones and the dispatch of every button.
#pragma once

#include <cstdint>

#include "app/platform/platform.h"

void DrawBlockMenu();
void PickPiece(std::int32_t k);
void BlockMenuPress(MouseButton Button, std::int32_t X, std::int32_t Y);

// The whole title art into ImageTitle, then the two black boxes over its source columns.
void DrawTitleScreen();
// The title button: the title screen over a hidden game screen.
void ShowTitleScreen();
