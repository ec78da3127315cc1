// Coordinate text of squares and moves.
#pragma once

#include "board/types.h"

// buffer: at least 3 characters.
char* SquareToText(Square sq, char* buffer);
// buffer: at least 6 characters.
char* MoveToText(Move m, char* buffer);
