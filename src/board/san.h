// Standard algebraic notation and the move-text reader.
#pragma once

#include "board/position.h"
#include "board/types.h"

constexpr int SanBufferSize = 16;

// pos is the position before the move; it is returned unchanged.
char* MoveToSan(Move m, Position& pos, char* buffer);
// The generated move the text names, or 0.
Move ParseMove(const char* text, Position& pos);
// True when the text's first word has the shape of a move, legal or not: coordinates (e2e4,
// e7e8q), SAN (Nf3, exd5, e8=Q, Rad1, O-O) with any check or annotation marks after it.
bool HasMoveShape(const char* text);
