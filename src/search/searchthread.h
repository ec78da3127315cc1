// The state one search works on: its position, the move lists and principal variations of
// every ply, its ordering tables and pawn cache, its node count and its root lines. What the
// threads share is in sharedsearch.h, besides the transposition table and the limits;
// everything here belongs to one thread alone.
#pragma once

#include <cstdint>

#include "board/movegen.h"
#include "board/position.h"
#include "eval/pawns.h"
#include "search/nodecount.h"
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
    // 0 for the main search, which alone checks the time and node limits and reports; 1 and
    // up for the helpers beside it.
    int index;
    Position position;
    MoveList moveLists[MaxPly];
    MoveLine pv[MaxPly + 2];
    // Set by a parent just before it enters the child at that ply, taken by the child at once.
    CheckHint checkHint[MaxPly + 2];
    OrderingTables ordering;
    PawnTable pawnTable;
    NodeCount nodes;
    // Positions below the root the tablebases scored; published at each, since a probe costs
    // far more than the store.
    NodeCount tbHits;
    // The helpers' nodes as the main search last summed them (0 without helpers).
    uint64_t helperNodes;
    RootLine rootLines[RootLineCount];
    // The line of the last iteration that raised alpha at the root. The main search's alone:
    // a helper keeps none.
    MoveLine bestLine;
    int32_t iterationDepth;
    // The greatest ply a node of the current iteration stood at.
    int32_t selDepth;
};

// The search the front end runs.
SearchThread& MainSearchThread();

inline bool IsMainThread(const SearchThread& thread) {
    return thread.index == 0;
}

// Forgets what earlier searches learnt: the table's entries and the ordering tables.
void ClearSearchMemory();

// A new search on the thread: no nodes, no best line, no iterations finished by others.
void ResetSearch(SearchThread& thread);
// The thread's own part of that: no nodes, no best line.
void ResetThread(SearchThread& thread);

// pv[ply] = m followed by pv[ply + 1].
inline void SetPlyPv(SearchThread& thread, int ply, Move m) {
    SetLine(thread.pv[ply], m, thread.pv[ply + 1]);
}
