// Standard algebraic notation and the move-text reader.
#pragma once

#include "board/position.h"
#include "board/types.h"

constexpr int SanBufferSize = 16;

// pos is the position before the move; it is returned unchanged.
char* MoveToSan(Move m, Position& pos, char* buffer);
// The generated move the text names, or 0.
Move ParseMove(const char* text, Position& pos);
