// Making and taking back moves and null moves.
#pragma once

#include "board/position.h"
#include "board/types.h"

// False when the move leaves the mover's king attacked (or the history is full); the
// position is then exactly as before.
bool MakeMove(Position& pos, Move m);
void UnmakeMove(Position& pos);
// False when the history is full; nothing is changed then.
bool MakeNullMove(Position& pos);
void UnmakeNullMove(Position& pos);
