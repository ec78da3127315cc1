// Search limits, state flags and the clock, shared by every search, the drivers and the
// input check.
#pragma once

#include <atomic>
#include <cstdint>

#include "board/types.h"
#include "search/moveline.h"

struct SearchLimits {
    int32_t timeBudget;
    int32_t depthLimit;
    uint64_t nodeLimit;
    int32_t softMs;
    int32_t hardMs;
    int32_t ceilingMs = 0;  // the hard limit's bound when time is added (0: none)
};

// Pondering: a game move searched on the opponent's time, on the move it is expected to
// play; no limit counts until that move is played (PonderHit).
enum SearchState : int {
    NotSearching = 0,
    Analyzing = 1,
    Thinking = 2,
    EpdTesting = 3,
    Pondering = 4
};

// The limits are set before a search starts. While a search ponders it leaves them alone, so
// the front end may set them (a clock, the ponder hit) before it makes the search Thinking.
// The state and MultiPV change while every thread reads them; the front end sets them.
extern SearchLimits searchLimits;
extern std::atomic<SearchState> searchState;
extern std::atomic<int32_t> multiPV;
// A game move ends once it has proven a mate in at most this many moves (0: no such goal).
extern int32_t mateGoal;
// When not empty, the root searches only these moves.
extern MoveLine rootMoveFilter;

// The hard limit comes before the soft one.
void SetLimits(int32_t timeBudget, int32_t depthLimit, uint64_t nodeLimit, int32_t hardMs,
               int32_t softMs);
// A new search job of the given kind: no stop request, the clock started.
void BeginSearch(SearchState state);
void StartSearchClock();
// The expected move was played: the pondering search goes on as a game move whose time
// limits count from now.
void PonderHit();
int32_t ElapsedMs();
