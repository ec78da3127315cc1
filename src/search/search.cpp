#include "search/search.h"

#include "board/attacks.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "eval/evaluate.h"
#include "frontend/checkinput.h"
#include "search/ordering.h"
#include "search/searchstate.h"
#include "search/see.h"
#include "search/strength.h"
#include "search/tt.h"

Position searchPosition;
NodeObserver alphaBetaObserver = nullptr;

namespace {

constexpr int MateScore = 32768;
constexpr int Infinity = 50000;
constexpr int razorMargin[4] = {20000, 100, 400, 600};

// Node counting, the strength throttle, the time and node limits and the input poll, which
// every node of both searches runs first.
inline void VisitNode() {
    nodeCount++;
    if (limitStrength) ThrottleSpeed();
    if (!bestLine.empty() && (searchState == Thinking || searchState == EpdTesting)) {
        if (searchLimits.hardMs != 0 && ElapsedMs() >= searchLimits.hardMs) {
            stopRequest = StopMove;
        }
        if (searchLimits.nodeLimit != 0 && nodeCount >= searchLimits.nodeLimit) {
            stopRequest = StopMove;
        }
    }
    if ((nodeCount & 8191) == 0) CheckInput();
}

// The history has no room for another move: nothing can be searched below this node, so
// it is scored statically rather than as a position without moves.
inline bool HistoryFull(const Position& pos) {
    return pos.undoCount >= UndoStackSize;
}

}  // namespace

bool DrawByMaterial(const Position& pos) {
    int white = pos.material[White], black = pos.material[Black];
    if (white == 0 && black == 0) return true;
    if (pos.pieceCount[WhitePawn] != 0 || pos.pieceCount[BlackPawn] != 0) return false;
    return (white == 0 && black < 600) || (black == 0 && white < 600);
}

namespace {

// One earlier occurrence since the last capture or pawn move is a draw; a null move in
// between hides everything before it.
bool IsRepetition(const Position& pos) {
    int count = 1;
    for (int i = pos.undoCount - 1; i >= 0; i--) {
        const UndoRecord& record = pos.undoStack[i];
        if (record.hash == pos.hash) count++;
        if (record.move == 0) return false;
        if (MoveCaptured(record.move) || TypeOf(MovePiece(record.move)) == Pawn) break;
    }
    return count >= 2;
}

}  // namespace

bool Extends(const Position& pos, Move m) {
    PieceCode piece = MovePiece(m);
    Square to = MoveTo(m);
    if (piece == WhitePawn && RowOf(to) == 1) return true;
    if (piece == BlackPawn && RowOf(to) == 6) return true;
    return InCheck(pos);
}

int Quiescence(int alpha, int beta, int ply, int qdepth) {
    Position& pos = searchPosition;
    plyPv[ply].clear();
    VisitNode();
    if (ply >= MaxPly) return 0;
    if (HistoryFull(pos)) return Evaluate(pos, alpha, beta);
    bool inCheck = InCheck(pos);
    if (!inCheck) {
        int standPat = Evaluate(pos, alpha, beta);
        if (standPat >= alpha) alpha = standPat;
    }
    if (alpha >= beta) return beta;

    MoveList& list = PlyMoveLists[ply];
    if (inCheck) {
        GenerateEvasions(list, pos);
    } else {
        GenerateCaptures(list, pos);
        if (qdepth < 2) GenerateQuietChecks(list, pos);
    }
    ScoreMoves(list, pos, 0, killer[ply], mateKiller[ply]);

    int legal = 0;
    for (int i = 0; i < list.count; i++) {
        PickNextMove(list, i);
        Move m = list.entries[i].move;
        if (!inCheck && StaticExchange(pos, m, QuiescenceForm) < 0) continue;
        if (!MakeMove(pos, m)) continue;
        legal++;
        int score = -Quiescence(-beta, -alpha, ply + 1, qdepth + 1);
        UnmakeMove(pos);
        if (stopRequest != NoStop) return alpha;
        if (score > alpha) {
            alpha = score;
            if (score >= beta) return score;
            SetPlyPv(ply, m);
        }
    }
    if (inCheck && legal == 0) return ply - MateScore;
    return alpha;
}

int AlphaBeta(int alpha, int beta, int depth, int ply, bool afterNull) {
    Position& pos = searchPosition;
    if (alphaBetaObserver) alphaBetaObserver(alpha, beta, depth, ply, afterNull);
    plyPv[ply].clear();
    VisitNode();
    if (ply >= MaxPly) return 0;
    if (DrawByMaterial(pos)) return 0;
    if (!afterNull && IsRepetition(pos)) return 0;
    if (HistoryFull(pos)) return Evaluate(pos, alpha, beta);
    bool pvNode = beta - alpha > 1;
    bool inCheck = InCheck(pos);

    int bound = UpperBound;
    Move hashMove = 0;
    int hashScore;
    if (ProbeHash(pos, alpha, beta, depth, ply, hashScore, hashMove)) return hashScore;

    if (depth <= 0 && !inCheck) {
        nodeCount--;  // the quiescence node counts itself
        return Quiescence(alpha, beta, ply, 0);
    }

    if (!inCheck && !pvNode && depth <= 3) {
        int e = Evaluate(pos, -Infinity, Infinity);
        int margin = razorMargin[depth];
        if (e < beta - margin) return Quiescence(alpha, beta, ply, 0);
        if (e > beta + margin) return beta;
    }

    if (!inCheck && !pvNode && !afterNull && depth >= 2 && pos.phaseMaterial[pos.sideToMove] >= 5 &&
        MakeNullMove(pos)) {
        int score = depth > 4 ? -AlphaBeta(-beta, -beta + 1, depth - 4, ply + 1, true)
                              : -Quiescence(-beta, -beta + 1, ply + 1, 0);
        UnmakeNullMove(pos);
        if (score >= beta) return beta;
    }

    MoveList& list = PlyMoveLists[ply];
    if (inCheck) {
        GenerateEvasions(list, pos);
    } else {
        GenerateAllMoves(list, pos);
    }
    ScoreMoves(list, pos, hashMove, killer[ply], mateKiller[ply]);
    bool mayReduce = !pvNode && !inCheck && depth > 4;

    Move bestMove = 0;
    int legal = 0;
    int result = 0;
    bool cutOff = false;
    for (int i = 0; i < list.count; i++) {
        PickNextMove(list, i);
        Move m = list.entries[i].move;
        if (!MakeMove(pos, m)) continue;
        legal++;
        int newDepth = Extends(pos, m) ? depth : depth - 1;
        int score;
        bool reduced = mayReduce && legal > 4 && !IsCaptureOrPromotion(m);
        bool searchFully = true;
        if (reduced) {
            score = -AlphaBeta(-alpha - 1, -alpha, newDepth - 1, ply + 1, false);
            searchFully = score > alpha;
        }
        if (searchFully) {
            if (legal == 1 && !reduced) {
                score = -AlphaBeta(-beta, -alpha, newDepth, ply + 1, false);
            } else {
                score = -AlphaBeta(-alpha - 1, -alpha, newDepth, ply + 1, false);
                if (score > alpha && score < beta) {
                    score = -AlphaBeta(-beta, -alpha, newDepth, ply + 1, false);
                }
            }
        }
        UnmakeMove(pos);
        if (stopRequest != NoStop) return alpha;
        if (score > alpha) {
            bestMove = m;
            UpdateHistory(m, depth);
            bound = Exact;
            alpha = score;
            if (score >= beta) {
                bound = LowerBound;
                UpdateKillers(m, score, ply);
                result = score;
                cutOff = true;
                break;
            }
            SetPlyPv(ply, m);
        }
    }

    if (legal == 0) {
        result = inCheck ? ply - MateScore : 0;
    } else {
        if (!cutOff) result = alpha;
        if (pos.fiftyCounter >= 100) result = 0;
    }
    StoreHash(pos, bestMove, depth, result, bound, ply);
    return result;
}
