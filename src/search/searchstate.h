// The search's state, its stop request and its clock, shared by every search thread and the
// front end.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "board/types.h"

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

// The state and the stop request change while every thread reads them: the front end sets
// the state (the ponder hit too) and any stop request, the search only asks itself to stop
// (StopItself), which leaves a request of the front end in force.
extern std::atomic<SearchState> searchState;
extern std::atomic<StopRequest> stopRequest;

// The searches' test of the stop request: a relaxed read, since the request carries no data
// with it and every thread looks again a few nodes later.
inline bool StopRequested() {
    return stopRequest.load(std::memory_order_relaxed) != NoStop;
}

// A new search job of the given kind: no stop request, the clock started.
void BeginSearch(SearchState state);
void StartSearchClock();
// The search's own stop at its limits: StopMove, unless a stop has been asked already.
void StopItself();
// Forgets a stop the last search of a job gave itself, before the job's next search; a stop
// asked by the front end stays.
void ForgetOwnStop();
int32_t ElapsedMs();

// line = m followed by tail.
void SetLine(MoveLine& line, Move m, const MoveLine& tail);