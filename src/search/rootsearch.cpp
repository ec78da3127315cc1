/*
 * Searches the root one iteration deep: the thread gets its own copy of the position, takes its
 * moves from the request's filter or the generator, and passes each legal one to AlphaBeta at ply
 * 1. A returned score no higher than the alpha passed in tells IterativeDeepening that the window
 * failed low.
 */
#include "search/rootsearch.h"

#include <algorithm>

#include "board/attacks.h"
#include "board/makemove.h"
#include "board/move.h"
#include "board/movegen.h"
#include "search/ordering.h"
#include "search/search.h"
#include "search/searchrequest.h"
#include "search/sharedsearch.h"
#include "search/strength.h"
#include "search/tt.h"

int RootSearch(SearchThread& t, const Position& rootPosition, int alpha, int beta, int depth) {
    Position& pos = t.position;
    pos = rootPosition;
    bool inCheck = InCheck(pos);
    bool main = IsMainThread(t);
    // One generation per iteration of the main search, however many helpers search beside it.
    if (main) ++hashAge;
    ++t.nodes;
    t.selDepth = 0;
    t.pv[0].clear();
    for (RootLine& entry : t.rootLines) {
        entry.line.clear();
        entry.score = -Infinity;
    }

    HashEntry entry;
    // Only the move is used: a stored score never cuts here, so the root moves are searched each
    // time.
    Move hashMove = FindHashEntry(pos, entry) ? entry.move : 0;
    int bound = UpperBound;
    Move bestMove = 0;

    MoveList& list = t.moveLists[0];
    ClearMoveList(list);
    if (sharedSearch.request.filtered) {
        const MoveList& allowed = sharedSearch.request.rootMoves;
        // Copied because scoring and picking reorder the list, while the request is shared between
        // threads.
        std::copy(allowed.entries, allowed.entries + allowed.count, list.entries);
        list.count = allowed.count;
    } else {
        if (inCheck) {
            GenerateEvasions(list, pos);
        } else {
            GenerateAllMoves(list, pos);
        }
    }
    ScoreMoves(list, pos, hashMove, t.ordering, 0);

    int legal = 0;
    for (int i = 0; i < list.count; ++i) {
        if (sharedSearch.request.strength.on) ThrottleSpeed(t);
        PickNextMove(list, i);
        Move m = MoveAt(list, i);
        if (!MakeMove(pos, m)) continue;
        ++legal;
        if (main) sharedSearch.request.hooks.reportRootMove(m, legal, depth);
        // Asked after MakeMove, so the check it looks for is one that m gives.
        int newDepth = Extends(pos, m) ? depth : depth - 1;
        int score;
        if (sharedSearch.request.multiPV > 1) {
            // Every root move gets a window wide enough to rank it among the others.
            score = -AlphaBeta(t, -beta - 1200, -alpha + 1200, newDepth, 1, false);
        } else if (legal == 1) {
            score = -AlphaBeta(t, -beta, -alpha, newDepth, 1, false);
        } else {
            // With alpha 30 and beta 80, a score of 45 is searched again for its exact value,
            // while 80 cuts off as it is.
            score = -AlphaBeta(t, -alpha - 1, -alpha, newDepth, 1, false);
            if (score > alpha && score < beta) {
                score = -AlphaBeta(t, -beta, -alpha, newDepth, 1, false);
            }
        }
        UnmakeMove(pos);
        // An interrupted score means nothing, so it must not reach the lines, the history or the
        // table.
        if (StopRequested()) return alpha;

        if (legal == 1) {
            // The first legal move stands as the best one until another raises alpha.
            bestMove = m;
            SetPlyPv(t, 0, m);
        }
        // Lines are kept in the order searched, not by score.
        if (legal < RootLineCount) {
            SetLine(t.rootLines[legal - 1].line, m, t.pv[1]);
            t.rootLines[legal - 1].score = score;
        }
        if (score > alpha) {
            bestMove = m;
            UpdateHistory(t.ordering, m, depth);
            bound = Exact;
            SetPlyPv(t, 0, m);
            alpha = score;
            if (score >= beta) {
                bound = LowerBound;
                UpdateKillers(t.ordering, m, score, 0);
                break;
            }
        }
    }

    if (legal == 0) alpha = inCheck ? MatedIn(0) : 0;
    // The bound is still UpperBound here if no move raised alpha.
    StoreHash(pos, bestMove, depth, alpha, bound, 0);
    return alpha;
}
