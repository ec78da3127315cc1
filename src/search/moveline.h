// A line of moves: a principal variation, a root move filter.
#pragma once

#include <vector>

#include "board/types.h"

using MoveLine = std::vector<Move>;

// line = m followed by tail.
void SetLine(MoveLine& line, Move m, const MoveLine& tail);
