// Search limits, state flags and the clock, shared by every search, the drivers and the
// input check.
#pragma once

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
// result; StopQuit: end it and then the program.
enum StopRequest : int { NoStop = 0, StopAbort = 1, StopMove = 2, StopQuit = 3 };

using MoveLine = std::vector<Move>;

extern SearchLimits searchLimits;
extern SearchState searchState;
extern StopRequest stopRequest;
extern int32_t multiPV;
// A game move ends once it has proven a mate in at most this many moves (0: no such goal).
extern int32_t mateGoal;
// When not empty, the root searches only these moves.
extern MoveLine rootMoveFilter;

// The hard limit comes before the soft one.
void SetLimits(int32_t timeBudget, int32_t depthLimit, uint64_t nodeLimit, int32_t hardMs,
               int32_t softMs);
void StartSearchClock();
// The expected move was played: the pondering search goes on as a game move whose time
// limits count from now.
void PonderHit();
int32_t ElapsedMs();

// line = m followed by tail.
void SetLine(MoveLine& line, Move m, const MoveLine& tail);