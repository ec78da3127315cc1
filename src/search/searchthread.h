// The state one search works on: its position, the move lists and principal variations of
// every ply, its ordering tables, its node count and its root lines. The transposition table
// and the limits are shared; everything here belongs to one search alone.
#pragma once

#include <cstdint>

#include "board/movegen.h"
#include "board/position.h"
#include "search/ordering.h"
#include "search/searchstate.h"

constexpr int RootLineCount = 128;

struct RootLine {
    MoveLine line;
    int32_t score;
};

// Whether the side to move is in check, when the parent already knows it.
enum CheckHint : int8_t { CheckUnknown = -1, NotInCheck = 0, InCheckKnown = 1 };

struct SearchThread {
    Position position;
    MoveList moveLists[MaxPly];
    MoveLine pv[MaxPly + 2];
    // Set by a parent just before it enters the child at that ply, taken by the child at once.
    CheckHint checkHint[MaxPly + 2];
    OrderingTables ordering;
    uint64_t nodes;
    RootLine rootLines[RootLineCount];
    // The line of the last iteration that raised alpha at the root.
    MoveLine bestLine;
    int32_t iterationDepth;
};

// The search the front end runs.
SearchThread& MainSearchThread();

// Forgets what earlier searches learnt: the table's entries and the ordering tables.
void ClearSearchMemory();

// A new search of the given kind: no stop request, no nodes, no best line, the clock started.
void ResetSearch(SearchThread& thread, SearchState state);

// pv[ply] = m followed by pv[ply + 1].
inline void SetPlyPv(SearchThread& thread, int ply, Move m) {
    SetLine(thread.pv[ply], m, thread.pv[ply + 1]);
}
