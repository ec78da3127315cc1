// Making and taking back moves and null moves.
#pragma once

#include "board/movegen.h"
#include "board/position.h"
#include "board/types.h"

// False when the move leaves the mover's king attacked (or the history is full); the
// position is then exactly as before.
bool MakeMove(Position& pos, Move m);
void UnmakeMove(Position& pos);
// Whether a generated move leaves the mover's king safe, decided without making it; agrees
// with MakeMove on every generated move (leaf counting uses it).
bool IsLegalMove(const Position& pos, Move m);
// The number of legal moves among a generated list of the position, for leaf counting: only
// king moves, en-passant captures, moves of pinned pieces and replies to a check are tested.
int CountLegalMoves(const Position& pos, const MoveList& list);
// False when the history is full; nothing is changed then.
bool MakeNullMove(Position& pos);
void UnmakeNullMove(Position& pos);
