// The UCI commands: identification and options, positions with moves, and the parameters
// of "go".
#pragma once

#include <cstdint>

#include "search/searchstate.h"

// True while the current "go" asked for an infinite search: under UCI its move may only be
// announced after the interface has sent "stop".
extern bool goInfinite;
// True while the current "go" asked to ponder: search the position (after the expected move)
// until "ponderhit" makes it the game move, or "stop".
extern bool goPonder;
// The current "go"'s mate to prove, in moves (0: none), and its "searchmoves" (empty: all).
extern int32_t goMateGoal;
extern MoveLine goSearchMoves;

// Each receives the whole command line.
void UciCommand(const char* line);
void IsReadyCommand(const char* line);
void PositionCommand(const char* line);
// Sets the search limits from the UCI words of a "go" line (an xboard "go" has none).
void ReadGoParameters(const char* line);
// True when the search may not announce its move before "stop" (or, when pondering,
// "ponderhit"): an infinite or pondering search in UCI mode.
bool SearchAwaitsStop();
