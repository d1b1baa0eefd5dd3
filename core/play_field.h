// Pointer handling on the play field while playing or building: the ghost and presses.
#pragma once

#include <cstdint>

#include "app/platform/platform.h"

void EraseGhost();
void DrawGhost();
void MoveGhost(std::int32_t X, std::int32_t Y);
void FieldMouseDown(MouseButton Button, std::int32_t X, std::int32_t Y);
