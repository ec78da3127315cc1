// Search limits, state flags, node counter, clock and principal variations shared by the
// searches, the drivers and the input check.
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

enum SearchState : int { NotSearching = 0, Analyzing = 1, Thinking = 2, EpdTesting = 3 };
enum StopRequest : int { NoStop = 0, StopAbort = 1, StopMove = 2 };

using MoveLine = std::vector<Move>;

extern SearchLimits searchLimits;
extern SearchState searchState;
extern StopRequest stopRequest;
extern uint64_t nodeCount;
extern MoveLine bestLine;
extern MoveLine plyPv[MaxPly + 2];
extern int32_t multiPV;

// The hard limit comes before the soft one.
void SetLimits(int32_t timeBudget, int32_t depthLimit, uint64_t nodeLimit, int32_t hardMs,
               int32_t softMs);
void StartSearchClock();
int32_t ElapsedMs();

// line = m followed by tail.
void SetLine(MoveLine& line, Move m, const MoveLine& tail);
// plyPv[ply] = m followed by plyPv[ply + 1].
inline void SetPlyPv(int ply, Move m) {
    SetLine(plyPv[ply], m, plyPv[ply + 1]);
}
