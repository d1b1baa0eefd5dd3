// Recording the order of the built stage's solution.
#pragma once

#include <cstdint>

void RecordPiece(std::int32_t gx, std::int32_t gy);
void ClearRecording();
