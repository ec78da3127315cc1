#include "search/search.h"

#include <algorithm>

#include "board/attacks.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/zobrist.h"
#include "eval/evaluate.h"
#include "search/busymoves.h"
#include "search/ordering.h"
#include "search/searchrequest.h"
#include "search/searchstate.h"
#include "search/searchthread.h"
#include "search/see.h"
#include "search/sharedsearch.h"
#include "search/strength.h"
#include "search/tablebasesearch.h"
#include "search/tt.h"

NodeObserver alphaBetaObserver = nullptr;

namespace {

// Razoring and the static cut, by remaining depth from 1 to 3.
constexpr int RazorMargin[3] = {100, 400, 600};

// Nodes between two looks at the clock: reading it costs as much as a good part of a node,
// and this many nodes take well under a millisecond. The strength limit's slow searches look
// at every node, as its throttle does anyway.
constexpr uint64_t ClockReadEvery = 256;

// Node counting, the strength throttle and the time and node limits, which every node of
// both searches runs first. Only the main search decides, so only it checks the limits; it
// does from its first node, since one iteration of a wild position can run to millions of
// nodes. The node limit holds exactly; the clock is read at the first node and every
// ClockReadEvery nodes after it.
inline void VisitNode(SearchThread& t, int ply) {
    ++t.nodes;
    if (ply > t.selDepth) t.selDepth = ply;
    bool slowed = sharedSearch.request.strength.on;
    if (slowed) ThrottleSpeed(t);
    if (IsMainThread(t) && (searchState == Thinking || searchState == EpdTesting)) {
        const SearchLimits& limits = sharedSearch.request.limits;
        bool clockDue = t.nodes % ClockReadEvery == 1 || slowed;
        if (limits.hardMs != 0 && clockDue && ElapsedMs() >= limits.hardMs) StopItself();
        if (limits.nodeLimit != 0 && t.nodes + t.helperNodes >= limits.nodeLimit) StopItself();
    }
    // The node limit counts the helpers' nodes, summed now and then.
    if ((t.nodes & 8191) == 0 && IsMainThread(t)) t.helperNodes = HelperNodes();
}

// A pawn stepping onto the square before promotion.
inline bool PawnToSeventh(Move m) {
    PieceCode piece = MovePiece(m);
    Square to = MoveTo(m);
    return (piece == WhitePawn && RowOf(to) == 1) || (piece == BlackPawn && RowOf(to) == 6);
}

// Published at once: the probe costs far more than the store.
inline void CountTablebaseHit(SearchThread& t) {
    t.tbHits = t.tbHits + 1;
}

// What the tables did to a node: cut it off with score, or left it to be searched in a window
// whose alpha they may have raised, with a ceiling on its score.
struct TablebaseProbe {
    bool cuts;
    int score, alpha, ceiling;
};

// A win is a lower bound (a mate may score higher), a loss an upper one, a draw exact. A bound
// that leaves the window cuts and is stored as such; one inside narrows it. Out of line, so
// that the search without tables keeps its code as it was.
__attribute__((noinline)) TablebaseProbe ProbeBelowRoot(SearchThread& t, int alpha, int beta,
                                                        int depth, int ply) {
    Position& pos = t.position;
    WdlOutcome outcome;
    if (!ProbeWdl(pos, &outcome)) return {false, 0, alpha, Infinity};
    CountTablebaseHit(t);
    int score = OutcomeScore(outcome, ply, sharedSearch.request.tablebases.fiftyMoveRule);
    int bound = score > 0 ? LowerBound : score < 0 ? UpperBound : Exact;
    if (bound == Exact || (bound == LowerBound ? score >= beta : score <= alpha)) {
        StoreHash(pos, 0, depth + TablebaseDepthBonus, score, bound, ply);
        return {true, score, alpha, Infinity};
    }
    if (bound == LowerBound) return {false, 0, std::max(alpha, score), Infinity};
    return {false, 0, alpha, score};
}

}  // namespace

bool DrawByMaterial(const Position& pos) {
    int white = pos.material[White], black = pos.material[Black];
    if (white == 0 && black == 0) return true;
    if (pos.pieceCount[WhitePawn] != 0 || pos.pieceCount[BlackPawn] != 0) return false;
    return (white == 0 && black < 600) || (black == 0 && white < 600);
}

bool Extends(const Position& pos, Move m) {
    return PawnToSeventh(m) || InCheck(pos);
}

namespace {

inline CheckHint TakeCheckHint(SearchThread& t, int ply) {
    CheckHint hint = t.checkHint[ply];
    t.checkHint[ply] = CheckUnknown;
    return hint;
}

inline int QuiescenceOutOfCheck(SearchThread& t, int alpha, int beta, int ply) {
    t.checkHint[ply] = NotInCheck;
    return Quiescence(t, alpha, beta, ply, 0);
}

inline int SearchChild(SearchThread& t, int alpha, int beta, int depth, int ply, bool inCheck) {
    t.checkHint[ply] = inCheck ? InCheckKnown : NotInCheck;
    return AlphaBeta(t, alpha, beta, depth, ply, false);
}

// The quiescence test for dropping a move. A plain capture was scored by its exchange value,
// and both forms agree without a promotion; a promotion never loses, since only the pawn is
// put at risk; a quiet check needs the exchange worked out.
inline bool LosesMaterial(const Position& pos, const MoveEntry& entry) {
    Move m = entry.move;
    if (MovePromotion(m)) return false;
    if (MoveCaptured(m)) return entry.score < CaptureScore;
    return StaticExchange(pos, m, QuiescenceForm) < 0;
}

// The key of the position after m, except that castling rights, the rook of a castling and
// the pawn taken en passant are ignored: close enough to prefetch the table slot.
inline uint64_t KeyAfter(const Position& pos, Move m) {
    Square from = MoveFrom(m), to = MoveTo(m);
    PieceCode piece = MovePiece(m), captured = MoveCaptured(m), promotion = MovePromotion(m);
    uint64_t hash =
        pos.hash ^ SideKey ^ PieceKeys[from][piece] ^ PieceKeys[to][promotion ? promotion : piece];
    if (captured) hash ^= PieceKeys[to][captured];
    int step = to - from;
    uint64_t epSquare = TypeOf(piece) == Pawn && (step == 16 || step == -16) ? (from + to) / 2 : 64;
    return hash ^ CastlingKey(pos) ^ epSquare;
}

}  // namespace

int Quiescence(SearchThread& t, int alpha, int beta, int ply, int qdepth) {
    Position& pos = t.position;
    CheckHint hint = TakeCheckHint(t, ply);
    t.pv[ply].clear();
    VisitNode(t, ply);
    if (ply >= MaxPly) return 0;
    bool inCheck = hint != CheckUnknown ? hint == InCheckKnown : InCheck(pos);
    if (!inCheck) {
        int standPat = Evaluate(pos, t.pawnTable, alpha, beta);
        if (standPat >= alpha) alpha = standPat;
    }
    if (alpha >= beta) return beta;

    // Step 6. The moves, generated and scored for their order.
    MoveList& list = t.moveLists[ply];
    if (inCheck) {
        GenerateEvasions(list, pos);
    } else {
        GenerateCaptures(list, pos);
        if (qdepth < 2) GenerateQuietChecks(list, pos);
    }
    ScoreMoves(list, pos, 0, t.ordering, ply);

    int legal = 0;
    int32_t ceiling = 0;
    for (int i = 0; i < list.count; i++) {
        PickNextMove(list, i, ceiling);
        Move m = list.entries[i].move;
        if (!inCheck && LosesMaterial(pos, list.entries[i])) continue;
        if (!MakeMove(pos, m)) continue;
        legal++;
        int score = -Quiescence(t, -beta, -alpha, ply + 1, qdepth + 1);
        UnmakeMove(pos);
        if (StopRequested()) return alpha;
        if (score > alpha) {
            alpha = score;
            if (score >= beta) return score;
            SetPlyPv(t, ply, m);
        }
    }
    if (inCheck && legal == 0) return MatedIn(ply);
    return alpha;
}

int AlphaBeta(SearchThread& t, int alpha, int beta, int depth, int ply, bool afterNull) {
    Position& pos = t.position;
    CheckHint hint = TakeCheckHint(t, ply);
    if (alphaBetaObserver) alphaBetaObserver(alpha, beta, depth, ply, afterNull);
    t.pv[ply].clear();
    // Step 1. The node counts, the limits; draws by material and repetition.
    VisitNode(t, ply);
    if (ply >= MaxPly) return 0;
    if (DrawByMaterial(pos)) return 0;
    if (!afterNull && IsRepetition(pos)) return 0;
    bool pvNode = beta - alpha > 1;
    bool inCheck = hint != CheckUnknown ? hint == InCheckKnown : InCheck(pos);

    // Step 2. The transposition table: a cut, or the move to try first.
    int bound = UpperBound;
    Move hashMove = 0;
    int hashScore;
    if (ProbeHash(pos, alpha, beta, depth, ply, hashScore, hashMove)) return hashScore;

    // Step 2b. The tablebases, just after a capture or pawn move.
    int tablebaseCeiling = Infinity;
    if (ProbesBelowRoot(pos, depth)) {
        TablebaseProbe probe = ProbeBelowRoot(t, alpha, beta, depth, ply);
        if (probe.cuts) return probe.score;
        alpha = probe.alpha;
        tablebaseCeiling = probe.ceiling;
    }

    // Step 3. The horizon: the quiescence search.
    if (depth <= 0 && !inCheck) {
        --t.nodes;  // the quiescence node counts itself
        return QuiescenceOutOfCheck(t, alpha, beta, ply);
    }

    // The hash move is nearly always searched first: its slot has the whole move generation
    // to arrive.
    if (hashMove) PrefetchHash(KeyAfter(pos, hashMove));

    // Step 4. Razoring and the static cut: near the horizon, an evaluation far below beta
    // drops to the quiescence search, one far above it cuts.
    if (!inCheck && !pvNode && depth <= 3) {
        int e = Evaluate(pos, t.pawnTable, -Infinity, Infinity);
        int margin = RazorMargin[depth - 1];
        if (e < beta - margin) return QuiescenceOutOfCheck(t, alpha, beta, ply);
        if (e > beta + margin) return beta;
    }

    // Step 5. Null move search: passing and still failing high cuts, with enough material
    // that passing is no zugzwang.
    if (!inCheck && !pvNode && !afterNull && depth >= 2 && pos.phaseMaterial[pos.sideToMove] >= 5) {
        MakeNullMove(pos);
        PrefetchHash(PositionKey(pos));
        int score = depth > 4 ? -AlphaBeta(t, -beta, -beta + 1, depth - 4, ply + 1, true)
                              : -Quiescence(t, -beta, -beta + 1, ply + 1, 0);
        UnmakeNullMove(pos);
        if (score >= beta) return beta;
    }

    // Step 6. The moves, generated and scored for their order.
    MoveList& list = t.moveLists[ply];
    if (inCheck) {
        GenerateEvasions(list, pos);
    } else {
        GenerateAllMoves(list, pos);
    }
    ScoreMoves(list, pos, hashMove, t.ordering, ply);
    bool mayReduce = !pvNode && !inCheck && depth > 4;

    Move bestMove = 0;
    int legal = 0;
    int result = 0;
    bool cutOff = false;
    bool sharing = shareWork && depth >= ShareWorkDepth;
    uint64_t nodeKey = sharing ? PositionKey(pos) : 0;
    int32_t ceiling = 0;
    if (list.count > 0) {
        PickNextMove(list, 0, ceiling);
        if (list.entries[0].move != hashMove) PrefetchHash(KeyAfter(pos, list.entries[0].move));
    }
    // Step 7. The moves in turn: the first with the full window, the rest with a null one,
    // late quiet moves reduced by a ply (the late-move reduction), each searched again whole
    // when it beats alpha.
    for (int i = 0; i < list.count; i++) {
        Move m = list.entries[i].move;
        // The next move is picked now: nothing below changes the entries behind i, so the
        // order is the same, and its table slot has the whole of this move's search to load.
        if (i + 1 < list.count) {
            PickNextMove(list, i + 1, ceiling);
            PrefetchHash(KeyAfter(pos, list.entries[i + 1].move));
        }
        if (sharing && legal > 0 && MoveIsBusy(nodeKey, m) && DeferMove(list, i)) continue;
        if (!MakeMove(pos, m)) continue;
        legal++;
        if (sharing) MarkMoveBusy(nodeKey, m);
        bool givesCheck = InCheck(pos);
        int newDepth = givesCheck || PawnToSeventh(m) ? depth : depth - 1;
        int score;
        bool reduced = mayReduce && legal > 4 && !IsCaptureOrPromotion(m);
        bool searchFully = true;
        if (reduced) {
            score = -SearchChild(t, -alpha - 1, -alpha, newDepth - 1, ply + 1, givesCheck);
            searchFully = score > alpha;
        }
        if (searchFully) {
            if (legal == 1 && !reduced) {
                score = -SearchChild(t, -beta, -alpha, newDepth, ply + 1, givesCheck);
            } else {
                score = -SearchChild(t, -alpha - 1, -alpha, newDepth, ply + 1, givesCheck);
                if (score > alpha && score < beta) {
                    score = -SearchChild(t, -beta, -alpha, newDepth, ply + 1, givesCheck);
                }
            }
        }
        UnmakeMove(pos);
        if (sharing) ClearMoveBusy(nodeKey, m);
        if (StopRequested()) return alpha;
        if (score > alpha) {
            bestMove = m;
            UpdateHistory(t.ordering, m, depth);
            bound = Exact;
            alpha = score;
            if (score >= beta) {
                bound = LowerBound;
                UpdateKillers(t.ordering, m, score, ply);
                result = score;
                cutOff = true;
                break;
            }
            SetPlyPv(t, ply, m);
        }
    }

    // Step 8. Mate or stalemate without a legal move, the fifty-move rule; the result stored.
    if (legal == 0) {
        result = inCheck ? MatedIn(ply) : 0;
    } else {
        if (!cutOff) result = alpha;
        if (pos.fiftyCounter >= 100) result = 0;
    }
    if (result > tablebaseCeiling) result = tablebaseCeiling;
    StoreHash(pos, bestMove, depth, result, bound, ply);
    return result;
}
