// The principal variation as the table knows it: a line that a table hit cut short, continued
// by the moves the table holds for the positions it reaches.
#pragma once

#include "board/position.h"
#include "search/searchstate.h"

// line, followed by the table's move of each position it reaches while that move is legal
// there, leads to no position met before (in the line or the game) and the line is shorter
// than length. The table is only read, so no search changes.
MoveLine CompleteFromTable(const Position& root, const MoveLine& line, int length);
