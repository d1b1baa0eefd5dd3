// Pointer handling on the play field while playing or building: the ghost and presses.
#pragma once

#include <cstdint>

#include "draw/platform.h"

void EraseGhost();
void DrawGhost();
void MoveGhost(std::int32_t X, std::int32_t Y);
// PlacePiece for a piece the hand holds: when it is the last of its kind the ghost
// goes first, since the hand empties.
void PlaceHeldPiece(std::int32_t k, std::int32_t gx, std::int32_t gy);
void FieldMouseDown(MouseButton Button, std::int32_t X, std::int32_t Y);
