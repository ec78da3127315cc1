// The deepening loop every search runs: iterations of growing depth, each inside an
// aspiration window around the last score, re-searched with the window opened when the
// score falls outside it.
#pragma once

#include <cstdint>

#include "board/position.h"
#include "search/searchrequest.h"
#include "search/searchstate.h"
#include "search/searchthread.h"
#include "search/sharedsearch.h"

// Searches root in the way searchState names (a game move, analysis or a test position)
// until a limit of the search in progress, a stop request or the last depth; every iteration
// is reported through its hooks. The caller resets the thread first.
SearchResult IterativeDeepening(SearchThread& thread, const Position& root);

// The first legal move of the position in generation order, or 0 when it has none.
Move FirstLegalMove(Position& pos);
// After a failed iteration of a clock game with time to spare, half the hard limit more
// for this and later moves, never past the limits' ceiling; true when the limits were
// extended.
bool ExtendTimeAfterFailure(SearchLimits& limits);
