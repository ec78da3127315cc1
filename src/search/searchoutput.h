// The report of one iteration: UCI info lines, or one line of depth, score, time, nodes and
// the principal variation in SAN for the console and xboard.
#pragma once

#include "board/position.h"

// mark follows the first move of the variation: "" (exact), "!" (failed high), "?" (low).
void PrintSearchLine(const Position& rootPosition, int depth, int score, const char* mark);
