// The search's state and its clock, shared by every search thread and the front end.
#pragma once

#include <atomic>
#include <cstdint>

#include "board/types.h"
#include "search/moveline.h"

// Pondering: a game move searched on the opponent's time, on the move it is expected to
// play; no limit counts until that move is played (PonderHit).
enum SearchState : int {
    NotSearching = 0,
    Analyzing = 1,
    Thinking = 2,
    EpdTesting = 3,
    Pondering = 4
};

// Changes while every thread reads it: the front end sets it (the ponder hit too).
extern std::atomic<SearchState> searchState;

// A new search job of the given kind: no stop request, the clock started.
void BeginSearch(SearchState state);
void StartSearchClock();
int32_t ElapsedMs();
