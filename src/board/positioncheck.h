// The test that a position read from text can be searched safely.
#pragma once

#include "board/position.h"

// Drops castling rights whose king or rook is not on its home square and an en-passant
// square no pawn can have just passed. False when the position cannot be played from:
// not exactly one king a side, a pawn on the first or last rank, more material than a game
// can reach, or the side that has just moved left in check.
bool ValidatePosition(Position& pos);
