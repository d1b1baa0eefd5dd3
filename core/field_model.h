// The field model's rules: the fit test, placing, lifting and drawing a piece.
#pragma once

#include <cstdint>

// Box row i of piece k as occupancy bits for anchor grid column gx.
std::int32_t ShiftedRowMask(std::int32_t k, std::int32_t i, std::int32_t gx);

// True when none of the piece's four cells is blocked in occupancy. Anchor gx 1..14, gy 1..15.
bool PieceFits(std::int32_t k, std::int32_t gx, std::int32_t gy);
// Takes the piece from the stock onto the field; the hand empties with the last one.
// Callers holding a ghost on the pane erase it first (PlaceHeldPiece).
void PlacePiece(std::int32_t k, std::int32_t gx, std::int32_t gy);
void LiftPiece(std::int32_t gx, std::int32_t gy);
void DrawPiece(std::int32_t k, std::int32_t gx, std::int32_t gy);

// Whether (k, gx, gy) lies within the catalogue and the anchor range the model is
// built for; anything read from a stage file is checked with it before use.
bool PieceStepInRange(std::int32_t k, std::int32_t gx, std::int32_t gy);
