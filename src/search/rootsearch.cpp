#include "search/rootsearch.h"

#include "board/attacks.h"
#include "board/makemove.h"
#include "board/move.h"
#include "board/movegen.h"
#include "frontend/commandloop.h"
#include "frontend/output.h"
#include "search/ordering.h"
#include "search/search.h"
#include "search/strength.h"
#include "search/tt.h"

RootLine rootLines[RootLineCount];

int RootSearch(const Position& rootPosition, int alpha, int beta, int depth) {
    Position& pos = searchPosition;
    pos = rootPosition;
    bool inCheck = InCheck(pos);
    ++hashAge;
    ++nodeCount;
    plyPv[0].clear();
    for (RootLine& entry : rootLines) {
        entry.line.clear();
        entry.score = -50000;
    }

    const HashEntry* entry = FindHashEntry(pos);
    Move hashMove = entry ? entry->move : 0;
    int bound = UpperBound;
    Move bestMove = 0;

    MoveList& list = PlyMoveLists[0];
    ClearMoveList(list);
    if (inCheck) {
        GenerateEvasions(list, pos);
    } else {
        GenerateAllMoves(list, pos);
    }
    ScoreMoves(list, pos, hashMove, killer[0], mateKiller[0]);

    int legal = 0;
    for (int i = 0; i < list.count; ++i) {
        if (limitStrength) ThrottleSpeed();
        PickNextMove(list, i);
        Move m = MoveAt(list, i);
        if (!MakeMove(pos, m)) continue;
        ++legal;
        if (protocolMode == Uci && ElapsedMs() > 1000) {
            char text[6];
            Output("info currmove %s", MoveToText(m, text));
            Output(" currmovenumber %d\n", legal);
        }
        int newDepth = Extends(pos, m) ? depth : depth - 1;
        int score;
        if (multiPV > 1) {
            // Every root move gets a window wide enough to rank it among the others.
            score = -AlphaBeta(-beta - 1200, -alpha + 1200, newDepth, 1, false);
        } else if (legal == 1) {
            score = -AlphaBeta(-beta, -alpha, newDepth, 1, false);
        } else {
            score = -AlphaBeta(-alpha - 1, -alpha, newDepth, 1, false);
            if (score > alpha && score < beta) {
                score = -AlphaBeta(-beta, -alpha, newDepth, 1, false);
            }
        }
        UnmakeMove(pos);
        if (stopRequest != NoStop) return alpha;

        if (legal == 1) {
            // The first legal move stands as the best one until another raises alpha.
            bestMove = m;
            SetPlyPv(0, m);
        }
        if (legal < RootLineCount) {
            SetLine(rootLines[legal - 1].line, m, plyPv[1]);
            rootLines[legal - 1].score = score;
        }
        if (score > alpha) {
            bestMove = m;
            UpdateHistory(m, depth);
            bound = Exact;
            SetPlyPv(0, m);
            alpha = score;
            if (score >= beta) {
                bound = LowerBound;
                UpdateKillers(m, score, 0);
                break;
            }
        }
    }

    if (legal == 0) alpha = inCheck ? -32768 : 0;
    StoreHash(pos, bestMove, depth, alpha, bound, 0);
    return alpha;
}
