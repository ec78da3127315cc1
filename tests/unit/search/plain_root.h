// A fresh search state and a plain root loop over AlphaBeta, for the tests and the search
// benchmark.
#pragma once

#include "board/attacks.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/position.h"
#include "frontend/commandloop.h"
#include "search/ordering.h"
#include "search/search.h"
#include "search/searchstate.h"
#include "search/tt.h"

// Resizes the table without printing its size line.
inline void QuietResizeHash(double megabytes) {
    ProtocolMode saved = protocolMode;
    protocolMode = Uci;
    ResizeHash(megabytes);
    protocolMode = saved;
}

// A fresh search state on the given position: a new empty table, cleared ordering tables,
// no limits.
inline void PrepareSearch(const Position& pos, double hashMegabytes = 16) {
    searchPosition = pos;
    SetLimits(0, 0, 0, 0, 0);
    searchState = NotSearching;
    stopRequest = NoStop;
    nodeCount = 0;
    bestLine.clear();
    hashAge = 0;
    QuietResizeHash(hashMegabytes);
    ClearHistory();
    StartSearchClock();
}

// A plain root for driving AlphaBeta in tests: every root move with a principal-variation
// window, the best line left in plyPv[0].
inline int SearchRoot(int depth) {
    Position& pos = searchPosition;
    hashAge++;
    nodeCount++;
    plyPv[0].clear();
    bool inCheck = InCheck(pos);
    MoveList& list = PlyMoveLists[0];
    if (inCheck) {
        GenerateEvasions(list, pos);
    } else {
        GenerateAllMoves(list, pos);
    }
    const HashEntry* entry = FindHashEntry(pos);
    ScoreMoves(list, pos, entry ? entry->move : 0, killer[0], mateKiller[0]);
    int alpha = -50000, beta = 50000, legal = 0;
    Move bestMove = 0;
    for (int i = 0; i < list.count; i++) {
        PickNextMove(list, i);
        Move m = list.entries[i].move;
        if (!MakeMove(pos, m)) continue;
        legal++;
        int score;
        if (legal == 1) {
            score = -AlphaBeta(-beta, -alpha, depth - 1, 1, false);
        } else {
            score = -AlphaBeta(-alpha - 1, -alpha, depth - 1, 1, false);
            if (score > alpha && score < beta) {
                score = -AlphaBeta(-beta, -alpha, depth - 1, 1, false);
            }
        }
        UnmakeMove(pos);
        if (score > alpha) {
            alpha = score;
            bestMove = m;
            UpdateHistory(m, depth);
            SetPlyPv(0, m);
        }
    }
    if (legal == 0) alpha = inCheck ? -32768 : 0;
    StoreHash(pos, bestMove, depth, alpha, Exact, 0);
    return alpha;
}

// Iterations 1 to depth from a fresh search state; the score of the last one.
inline int SearchToDepth(const Position& root, int depth, double hashMegabytes = 16) {
    PrepareSearch(root, hashMegabytes);
    int score = 0;
    for (int d = 1; d <= depth; d++) score = SearchRoot(d);
    return score;
}
