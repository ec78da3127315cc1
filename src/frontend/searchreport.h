// The report of one iteration: UCI info lines, or one line of depth, score, time, nodes and
// the principal variation in SAN for the console and xboard.
#pragma once

#include "board/types.h"
#include "search/searchhooks.h"

// The search's iteration hook.
void PrintSearchLine(const IterationReport& report);
// The search's root-move hook: UCI's currmove lines once a search has run a second.
void PrintCurrentMove(Move move, int number, int depth);
// xboard's answer to "." during analysis: time, nodes, depth, root moves left and in all,
// and the root move being searched. Called by the command loop while the search runs.
void PrintSearchStatus();
// A new search: the lines shown so far no longer stand in for lines cut short.
void ForgetShownLines();
// In xboard mode the thinking on a move (the FEN line, the iteration lines, the book line)
// is shown only after "post", as the protocol's default is; an analysis, whose output is its
// purpose, and the console always show it.
bool ThinkingHidden();
