// The position as text for people: its FEN line and the board diagram with the moves played.
#pragma once

#include "board/position.h"

void PrintFen(const Position& pos);
// White pieces upper case, in bold at a terminal.
void PrintBoard(const Position& pos);
