// The drivers: iterative deepening with an aspiration window for a game move ("go", a
// person's move) and for open-ended analysis.
#pragma once

#include <cstdint>

#include "board/position.h"
#include "search/searchstate.h"

extern int32_t iterationDepth;
extern int32_t aspirationWindow;

// Decides, announces and plays the engine's move in gamePosition, or prints the result of
// a finished game.
void Think(Position& gamePosition);
// Searches gamePosition without limits, one line per iteration, until told to stop.
void Analyze(const Position& gamePosition);
// After a failed iteration of a clock game with time to spare, half the hard limit more
// for this and later moves, never past the limits' ceiling; true when the limits were
// extended.
bool ExtendTimeAfterFailure(SearchLimits& limits);
