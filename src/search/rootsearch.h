// The search of the root position: one iteration to a nominal depth, with a line and a
// score kept for every root move so that several principal variations can be reported.
#pragma once

#include <cstdint>

#include "board/position.h"
#include "search/searchstate.h"

constexpr int RootLineCount = 128;

struct RootLine {
    MoveLine line;
    int32_t score;
    bool printed;
};

extern RootLine rootLines[RootLineCount];

// The score of the root within (alpha, beta); plyPv[0] holds its principal variation.
int RootSearch(const Position& rootPosition, int alpha, int beta, int depth);
