// The tb command's answer: what the endgame tables say of a position and of each legal move.
#pragma once

#include "board/position.h"
#include "board/textsink.h"

// "wdl win dtz 11" (the outcome for the side to move, the distance to the next capture or
// pawn move in plies, unsigned, 0 for a draw or a side without a move), then "move e2e3 win"
// per legal move in generation order (the outcome for the side that makes it). One line
// when no tables are set or pos is not in them.
void PrintTablebaseReport(Position& pos, const TextSink& out);
