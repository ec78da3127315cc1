// The deepening loop every search runs: iterations of growing depth, each inside an
// aspiration window around the last score, re-searched with the window opened when the
// score falls outside it.
#pragma once

#include <cstdint>

#include "board/position.h"
#include "search/searchstate.h"
#include "search/searchthread.h"
#include "search/sharedsearch.h"

struct SearchResult {
    // The line of the last iteration that raised alpha at the root; empty when none did.
    MoveLine line;
    // Score and depth of the last iteration that ended inside its window.
    int score;
    int depth;
    // What ended the search: NoStop when it ran out of depths or found a mate.
    StopRequest ended;
};

// Searches root in the way searchState names (a game move, analysis or a test position)
// until a limit, a stop request or the last depth; every iteration is reported through the
// hooks. The caller resets the thread first.
SearchResult IterativeDeepening(SearchThread& thread, const Position& root);

// The first legal move of the position in generation order, or 0 when it has none.
Move FirstLegalMove(Position& pos);
// After a failed iteration of a clock game with time to spare, half the hard limit more
// for this and later moves, never past the limits' ceiling; true when the limits were
// extended.
bool ExtendTimeAfterFailure(SearchLimits& limits);
