// The block menu panel: its art, the piece zones and the dispatch of every button.
#pragma once

#include <cstdint>

#include "draw/platform.h"

void DrawBlockMenu();
void PickPiece(std::int32_t k);
void BlockMenuPress(MouseButton Button, std::int32_t X, std::int32_t Y);
