// Search limits, state flags and the clock, shared by every search, the drivers and the
// input check.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "board/types.h"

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
// StopMove: end the search and play or report what it has; StopAbort: end it and drop the
// result; StopQuit: end it and then the program; StopHelpers: the main search ended by
// itself and its helpers are to stop.
enum StopRequest : int { NoStop = 0, StopAbort = 1, StopMove = 2, StopQuit = 3, StopHelpers = 4 };

using MoveLine = std::vector<Move>;

// The limits are set before a search starts. While a search ponders it leaves them alone, so
// the front end may set them (a clock, the ponder hit) before it makes the search Thinking.
// The state, the stop request and MultiPV change while every thread reads them: the front
// end sets the state and any stop request, the search only asks itself to stop
// (StopItself), which leaves a request of the front end in force.
extern SearchLimits searchLimits;
extern std::atomic<SearchState> searchState;
extern std::atomic<StopRequest> stopRequest;
extern std::atomic<int32_t> multiPV;
// A game move ends once it has proven a mate in at most this many moves (0: no such goal).
extern int32_t mateGoal;
// When not empty, the root searches only these moves.
extern MoveLine rootMoveFilter;

// The searches' test of the stop request: a relaxed read, since the request carries no data
// with it and every thread looks again a few nodes later.
inline bool StopRequested() {
    return stopRequest.load(std::memory_order_relaxed) != NoStop;
}

// The hard limit comes before the soft one.
void SetLimits(int32_t timeBudget, int32_t depthLimit, uint64_t nodeLimit, int32_t hardMs,
               int32_t softMs);
// A new search job of the given kind: no stop request, the clock started.
void BeginSearch(SearchState state);
void StartSearchClock();
// The search's own stop at its limits: StopMove, unless a stop has been asked already.
void StopItself();
// Forgets a stop the last search of a job gave itself, before the job's next search; a stop
// asked by the front end stays.
void ForgetOwnStop();
// The expected move was played: the pondering search goes on as a game move whose time
// limits count from now.
void PonderHit();
int32_t ElapsedMs();

// line = m followed by tail.
void SetLine(MoveLine& line, Move m, const MoveLine& tail);