// The search of the root position: one iteration to a nominal depth, with a line and a
// score kept for every root move so that several principal variations can be reported.
#pragma once

#include <cstdint>

#include "board/position.h"
#include "search/searchthread.h"

// The score of the root within (alpha, beta); the thread's pv[0] holds its principal
// variation and its root lines one line per legal move.
int RootSearch(SearchThread& thread, const Position& rootPosition, int alpha, int beta, int depth);
