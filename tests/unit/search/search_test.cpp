#include "search/search.h"

#include <vector>

#include "board/attacks.h"
#include "eval/evaluate.h"
#include "search/rootsearch.h"
#include "search/sharedsearch.h"
#include "search_fixture.h"

namespace {

struct NodeVisit {
    int alpha, beta, depth, ply;
    bool afterNull;
    Move lastMove;  // the move that led to the node, 0 after a null move
    bool inCheck;
};

std::vector<NodeVisit> visits;

void RecordVisit(int alpha, int beta, int depth, int ply, bool afterNull) {
    const Position& pos = Thread().position;
    Move last = pos.undoCount > 0 ? pos.undoStack[pos.undoCount - 1].move : 0;
    visits.push_back({alpha, beta, depth, ply, afterNull, last, InCheck(pos)});
}

class Search : public testing::Test {
   protected:
    void SetUp() override {
        visits.clear();
        alphaBetaObserver = nullptr;
    }
    void TearDown() override {
        alphaBetaObserver = nullptr;
        EndTestSearch();
    }
    // Records every full-width node of one AlphaBeta call on fen.
    int Observe(const char* fen, int alpha, int beta, int depth) {
        PrepareSearch(PositionFromFen(fen));
        visits.clear();
        alphaBetaObserver = RecordVisit;
        int score = AlphaBeta(Thread(), alpha, beta, depth, 1, false);
        alphaBetaObserver = nullptr;
        return score;
    }
    // The visits of the children of the observed node (ply 2), in order.
    static std::vector<NodeVisit> Children() {
        std::vector<NodeVisit> children;
        for (const NodeVisit& v : visits) {
            if (v.ply == 2) children.push_back(v);
        }
        return children;
    }
};

TEST_F(Search, FindsMatesAtTheirDistance) {
    struct {
        const char* fen;
        int depth, score;
        const char* firstMove;
    } cases[] = {
        {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", 3, 32767, "a1a8"},
        {"7k/8/8/8/8/8/R7/1R4K1 w - - 0 1", 5, 32765, nullptr},
        {"8/7k/8/8/8/8/8/RR4K1 w - - 0 1", 7, 32763, nullptr},
        // Black to move mates in one as well.
        {"r5k1/8/8/8/8/8/5PPP/6K1 b - - 0 1", 3, 32767, "a8a1"},
        // A mate delivered by the hundredth half-move still counts.
        {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 99 1", 3, 32767, "a1a8"},
    };
    for (const auto& c : cases) {
        SearchResult result = SearchToDepth(PositionFromFen(c.fen), c.depth);
        EXPECT_EQ(result.score, c.score) << c.fen;
        ASSERT_FALSE(result.line.empty());
        if (c.firstMove) {
            char buffer[8];
            EXPECT_STREQ(MoveToText(result.line[0], buffer), c.firstMove) << c.fen;
        }
    }
}

TEST_F(Search, MateAndStalemateScores) {
    PrepareSearch(PositionFromFen("R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1"));
    EXPECT_EQ(AlphaBeta(Thread(), -Infinity, Infinity, 2, 3, false), 3 - 32768);
    // The fifty-move rule does not turn a mate into a draw.
    PrepareSearch(PositionFromFen("R5k1/5ppp/8/8/8/8/8/6K1 b - - 100 1"));
    EXPECT_EQ(AlphaBeta(Thread(), -Infinity, Infinity, 2, 1, false), 1 - 32768);
    // Stalemate.
    PrepareSearch(PositionFromFen("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1"));
    EXPECT_EQ(AlphaBeta(Thread(), -Infinity, Infinity, 2, 1, false), 0);
    // In check with no reply, the quiescence search scores the mate at its ply.
    PrepareSearch(PositionFromFen("R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1"));
    EXPECT_EQ(Quiescence(Thread(), -Infinity, Infinity, 5, 0), 5 - 32768);
}

TEST_F(Search, FiftyMoveRuleAppliesAfterTheNodeIsSearched) {
    // White could mate at once, but the counter has reached 100.
    PrepareSearch(PositionFromFen("6k1/5ppp/8/8/8/8/8/R5K1 w - - 100 1"));
    EXPECT_EQ(AlphaBeta(Thread(), -Infinity, Infinity, 3, 1, false), 0);
    EXPECT_GT(Thread().nodes, 1u);  // the moves were searched all the same
    PrepareSearch(PositionFromFen("6k1/5ppp/8/8/8/8/8/R5K1 w - - 99 1"));
    EXPECT_EQ(AlphaBeta(Thread(), -Infinity, Infinity, 3, 1, false), 32767 - 1);
}

TEST_F(Search, DrawByInsufficientMaterial) {
    struct {
        const char* fen;
        bool draw;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", true},     // bare kings
        {"4k3/8/8/8/8/8/8/3NK3 w - - 0 1", true},    // a knight
        {"4k3/8/8/8/8/8/8/3BK3 b - - 0 1", true},    // a bishop
        {"3bk3/8/8/8/8/8/8/4K3 w - - 0 1", true},    // the other side's bishop
        {"4k3/8/8/8/8/8/8/2NNK3 w - - 0 1", false},  // two knights: 800
        {"4k3/8/8/8/8/8/8/3RK3 w - - 0 1", false},   // a rook: 600
        {"3nk3/8/8/8/8/8/8/3BK3 w - - 0 1", false},  // a minor piece each
        {"4k3/7p/8/8/8/8/8/3NK3 w - - 0 1", false},  // a pawn on the board
    };
    for (const auto& c : cases) {
        PrepareSearch(PositionFromFen(c.fen));
        int score = AlphaBeta(Thread(), -Infinity, Infinity, 3, 1, false);
        if (c.draw) {
            EXPECT_EQ(score, 0) << c.fen;
            EXPECT_EQ(Thread().nodes, 1u) << c.fen;
        } else {
            EXPECT_GT(Thread().nodes, 1u) << c.fen;
        }
    }
    // Two knights score their material.
    PrepareSearch(PositionFromFen("4k3/8/8/8/8/8/8/2NNK3 w - - 0 1"));
    EXPECT_NE(AlphaBeta(Thread(), -Infinity, Infinity, 1, 1, false), 0);
}

TEST_F(Search, RepetitionThroughTheHistoryButNotThroughANullMove) {
    Position pos = PositionFromFen(StartFen);
    PlayMoves(pos, {"g1f3", "g8f6", "f3g1", "f6g8"});
    PrepareSearch(pos);
    EXPECT_EQ(AlphaBeta(Thread(), -Infinity, Infinity, 4, 1, false), 0);
    EXPECT_EQ(Thread().nodes, 1u);
    // The same placement with the other side to move is no repetition.
    pos = PositionFromFen(StartFen);
    PlayMoves(pos, {"g1f3", "g8f6", "f3g1"});
    PrepareSearch(pos);
    AlphaBeta(Thread(), -Infinity, Infinity, 2, 1, false);
    EXPECT_GT(Thread().nodes, 1u);
    // The same placement again, but a null move lies between the two occurrences.
    pos = PositionFromFen(StartFen);
    PlayMoves(pos, {"g1f3"});
    MakeNullMove(pos);
    PlayMoves(pos, {"f3g1", "g8f6"});
    MakeNullMove(pos);
    PlayMoves(pos, {"f6g8"});
    ASSERT_EQ(pos.hash, PositionFromFen(StartFen).hash);
    PrepareSearch(pos);
    AlphaBeta(Thread(), -Infinity, Infinity, 2, 1, false);
    EXPECT_GT(Thread().nodes, 1u);
    // Inside the search: after 1.Nf3 Nf6 2.Ng1 the reply Ng8 is scored as a draw.
    pos = PositionFromFen(StartFen);
    PlayMoves(pos, {"g1f3", "g8f6", "f3g1"});
    PrepareSearch(pos);
    alphaBetaObserver = RecordVisit;
    AlphaBeta(Thread(), -Infinity, Infinity, 2, 1, false);
    alphaBetaObserver = nullptr;
    Move back = FindMove(pos, "f6g8");
    bool seen = false;
    for (const NodeVisit& v : visits) seen = seen || (v.ply == 2 && v.lastMove == back);
    EXPECT_TRUE(seen);
}

TEST_F(Search, NullMoveNeedsARooksWorthOfPieces) {
    struct {
        const char* fen;
        bool nullMove;
    } cases[] = {
        {"4k3/4p3/8/8/8/8/4P3/3NK3 w - - 0 1", false},  // phase 3: a knight
        {"4k3/4p3/8/8/8/8/4P3/3BK3 w - - 0 1", false},  // phase 3: a bishop
        {"4k3/4p3/8/8/8/8/4P3/3RK3 w - - 0 1", true},   // phase 5: a rook
        {"4k3/4p3/8/8/8/8/4P3/2NBK3 w - - 0 1", true},  // phase 6: two minors
    };
    for (const auto& c : cases) {
        Observe(c.fen, 0, 1, 5);
        bool nullMove = false;
        for (const NodeVisit& v : visits) nullMove = nullMove || v.afterNull;
        EXPECT_EQ(nullMove, c.nullMove) << c.fen;
    }
    // Never in a principal-variation node, never in check, never right after a null move.
    Observe("4k3/4p3/8/8/8/8/4P3/3RK3 w - - 0 1", -Infinity, Infinity, 5);
    for (const NodeVisit& v : visits) {
        if (v.ply == 2) {
            EXPECT_FALSE(v.afterNull);
        }
    }
    // The null move is tried before any move, reduced by three plies on top of one.
    Observe("4k3/4p3/8/8/8/8/4P3/3RK3 w - - 0 1", 0, 1, 9);
    ASSERT_GE(visits.size(), 2u);
    EXPECT_TRUE(visits[1].afterNull);
    EXPECT_EQ(visits[1].ply, 2);
    EXPECT_EQ(visits[1].depth, 5);
    EXPECT_EQ(visits[1].lastMove, 0u);
    EXPECT_EQ(visits[1].alpha, -1);
    EXPECT_EQ(visits[1].beta, 0);
}

// Checks the depths and windows chosen for every child of one observed node against the
// reduction and extension rules.
void CheckChildDepths(const std::vector<NodeVisit>& children, int alpha, int beta, int depth,
                      bool nodeInCheck, int& reductions, int& extensions, int& researches) {
    bool pvNode = beta - alpha > 1;
    int legal = 0;
    size_t i = 0;
    while (i < children.size()) {
        Move m = children[i].lastMove;
        if (children[i].afterNull) {
            i++;
            continue;
        }
        legal++;
        size_t end = i;
        while (end < children.size() && children[end].lastMove == m && !children[end].afterNull) {
            end++;
        }
        PieceCode piece = MovePiece(m);
        Square to = MoveTo(m);
        bool extended = children[i].inCheck || (piece == WhitePawn && RowOf(to) == 1) ||
                        (piece == BlackPawn && RowOf(to) == 6);
        int base = extended ? depth : depth - 1;
        bool reduced =
            !pvNode && !nodeInCheck && !IsCaptureOrPromotion(m) && depth > 4 && legal > 4;
        extensions += extended;
        if (reduced) {
            reductions++;
            EXPECT_EQ(children[i].depth, base - 1) << legal;
            EXPECT_EQ(children[i].alpha, -alpha - 1);
            EXPECT_EQ(children[i].beta, -alpha);
            if (end - i > 1) {
                researches++;
                EXPECT_EQ(children[i + 1].depth, base);
                EXPECT_EQ(children[i + 1].alpha, -alpha - 1);
            }
            if (end - i > 2) {
                EXPECT_EQ(children[i + 2].depth, base);
                EXPECT_EQ(children[i + 2].alpha, -beta);
            }
            EXPECT_LE(end - i, 3u);
        } else {
            EXPECT_EQ(children[i].depth, base) << legal;
            for (size_t k = i + 1; k < end; k++) EXPECT_EQ(children[k].depth, base);
            EXPECT_LE(end - i, legal == 1 ? 1u : 2u);
        }
        i = end;
    }
}

TEST_F(Search, LateMoveReductionsAndExtensions) {
    // The e-file is open: the queen and rook have quiet checks that come late in the list.
    const char* fen = "rnbqk1nr/pppp1ppp/8/8/8/8/PPPP1PPP/RNBQ1RK1 w kq - 0 1";
    int reductions = 0, extensions = 0, researches = 0;
    struct {
        int alpha, beta, depth;
    } windows[] = {{2000, 2001, 6}, {2000, 2001, 5}, {-2000, -1999, 6},
                   {-300, -299, 6}, {-400, -399, 5}, {-Infinity, Infinity, 5}};
    for (const auto& w : windows) {
        Observe(fen, w.alpha, w.beta, w.depth);
        CheckChildDepths(Children(), w.alpha, w.beta, w.depth, false, reductions, extensions,
                         researches);
    }
    EXPECT_GT(reductions, 0);
    EXPECT_GT(extensions, 0);
    // Pawn moves come first and lose nothing; the late knight check that forks king and rook
    // beats the raised alpha on its reduced search and is searched again at full depth.
    Observe("r3k3/8/8/1N6/8/8/PPPP2PP/4K3 w - - 0 1", 700, 701, 6);
    CheckChildDepths(Children(), 700, 701, 6, false, reductions, extensions, researches);
    EXPECT_GT(researches, 0);

    // A quiet check as a late move at depth 6 starts at depth 5: extension and reduction
    // cancel.
    Observe(fen, 2000, 2001, 6);
    Move check = FindMove(PositionFromFen(fen), "d1e2");
    bool found = false;
    for (const NodeVisit& v : Children()) {
        if (v.lastMove != check) continue;
        EXPECT_TRUE(v.inCheck);
        EXPECT_EQ(v.depth, 5);
        found = true;
        break;
    }
    EXPECT_TRUE(found);
    // A principal-variation node reduces nothing.
    Observe(fen, -Infinity, Infinity, 6);
    for (const NodeVisit& v : Children()) EXPECT_GE(v.depth, 5);
}

TEST_F(Search, PawnStepsToTheSeventhRankAreExtended) {
    struct {
        const char* fen;
        const char* move;
        int depth;
    } cases[] = {
        {"4k3/8/P7/8/8/8/8/4K3 w - - 0 1", "a6a7", 3},
        {"4k3/8/8/P7/8/8/8/4K3 w - - 0 1", "a5a6", 2},
        {"4k3/8/8/8/8/p7/8/4K3 b - - 0 1", "a3a2", 3},
        {"4k3/8/8/8/p7/8/8/4K3 b - - 0 1", "a4a3", 2},
    };
    for (const auto& c : cases) {
        Observe(c.fen, -Infinity, Infinity, 3);
        Move m = FindMove(PositionFromFen(c.fen), c.move);
        bool found = false;
        for (const NodeVisit& v : Children()) {
            if (v.lastMove != m) continue;
            EXPECT_EQ(v.depth, c.depth) << c.fen;
            found = true;
        }
        EXPECT_TRUE(found) << c.fen;
    }
}

TEST_F(Search, QuiescenceStandPatAndMoveSelection) {
    // A queen up, window (-100, 200): stand pat returns beta before any move is generated.
    PrepareSearch(PositionFromFen("4k3/8/8/8/8/8/8/3QK3 w - - 0 1"));
    Thread().moveLists[1].count = -7;
    EXPECT_EQ(Quiescence(Thread(), -100, 200, 1, 0), 200);
    EXPECT_EQ(Thread().moveLists[1].count, -7);
    EXPECT_EQ(Thread().nodes, 1u);

    // Quiet checks are generated in the first two quiescence plies only.
    const char* rook = "4k3/8/8/8/8/8/8/R3K3 w - - 0 1";
    for (int qdepth = 0; qdepth < 4; qdepth++) {
        PrepareSearch(PositionFromFen(rook));
        Quiescence(Thread(), -Infinity, Infinity, 1, qdepth);
        EXPECT_EQ(Thread().moveLists[1].count > 0, qdepth < 2) << qdepth;
    }

    // A queen taking a pawn defended by a pawn is dropped before it is made.
    PrepareSearch(PositionFromFen("4k3/8/2p5/3p4/8/8/8/3QK3 w - - 0 1"));
    Quiescence(Thread(), -Infinity, Infinity, 1, 2);
    EXPECT_EQ(Thread().moveLists[1].count, 1);
    EXPECT_EQ(Thread().nodes, 1u);
    // A promotion onto a defended square is searched.
    PrepareSearch(PositionFromFen("1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1"));
    Quiescence(Thread(), -Infinity, Infinity, 1, 2);
    EXPECT_GT(Thread().nodes, 1u);
    // In check every evasion is searched, losing or not.
    PrepareSearch(PositionFromFen("4k3/8/8/8/8/8/3p4/3QK3 w - - 0 1"));
    EXPECT_GT(Quiescence(Thread(), -Infinity, Infinity, 1, 3), -32000);
    EXPECT_GT(Thread().nodes, 1u);
}

TEST_F(Search, OneEntryTableStillSearches) {
    SearchResult result = SearchToDepth(PositionFromFen(StartFen), 5, 0);
    ASSERT_EQ(hashSize, 1u);
    EXPECT_LT(result.score, 200);
    EXPECT_GT(result.score, -200);
    EXPECT_GE(result.line.size(), 1u);
    EXPECT_EQ(SearchToDepth(PositionFromFen("7k/8/8/8/8/8/R7/1R4K1 w - - 0 1"), 5, 0).score,
              MateIn(3));
    ResizeHash(32);
}

TEST_F(Search, LimitsActFromTheFirstNode) {
    Position start = PositionFromFen(StartFen);
    auto prepare = [&](SearchState state, uint64_t nodeLimit, int32_t hardMs, bool withLine) {
        SearchRequest request;
        request.limits.nodeLimit = nodeLimit;
        request.limits.hardMs = request.limits.softMs = hardMs;
        PrepareSearch(start, 16, request);
        searchState = state;
        if (withLine) Thread().bestLine = {FindMove(start, "e2e4")};
    };
    // Without a best line, in the first iteration, the node limit stops the search too.
    prepare(Thinking, 100, 0, false);
    RootSearch(Thread(), start, -Infinity, Infinity, 4);
    EXPECT_EQ(sharedSearch.stop, StopMove);
    EXPECT_LT(Thread().nodes, 400u);
    // With one the search stops after the limit and leaves the position as it was.
    prepare(Thinking, 100, 0, true);
    RootSearch(Thread(), start, -Infinity, Infinity, 4);
    EXPECT_EQ(sharedSearch.stop, StopMove);
    EXPECT_EQ(Thread().position.hash, start.hash);
    EXPECT_EQ(Thread().position.undoCount, start.undoCount);
    EXPECT_LT(Thread().nodes, 400u);
    // Analysis ignores the limits.
    prepare(Analyzing, 100, 0, true);
    RootSearch(Thread(), start, -Infinity, Infinity, 3);
    EXPECT_EQ(sharedSearch.stop, NoStop);
    // The hard time limit stops it too.
    prepare(EpdTesting, 0, 1, true);
    while (ElapsedMs() < 2) {
    }
    RootSearch(Thread(), start, -Infinity, Infinity, 3);
    EXPECT_EQ(sharedSearch.stop, StopMove);
}

TEST_F(Search, AWildFirstIterationEndsAtTheNodeLimit) {
    // Positions whose first iteration alone runs to a million nodes and more: the limit
    // cuts it short, and the line holds a legal root move when one was searched whole.
    for (const char* fen : {"rnbqkbnr/pppppppp/PPPPPPPP/RNBQKBNR/8/8/8/8 w KQkq - 0 1",
                            "3bB3/kn1rP2p/n3rrP1/1qq2PK1/2b2BQP/2pP4/1ppq3Q/3NR1Q1 b - - 0 1"}) {
        Position root = PositionFromFen(fen);
        SearchRequest request = RequestFor(root);
        request.limits.nodeLimit = 2000;
        SearchThread& thread = PrepareSearch(root, 16, request);
        SearchResult result = DeepenOnMainThread(request);
        EXPECT_EQ(result.ended, StopMove) << fen;
        EXPECT_LT(uint64_t(thread.nodes), 2200u) << fen;
        if (!result.line.empty()) {
            EXPECT_TRUE(IsLegalIn(root, result.line.front())) << fen;
        }
    }
}

TEST_F(Search, AFullHistorySearchesAsDeepAsAnEmptyOne) {
    // A game so long that few or no records are left: the search drops old records and
    // finds what it finds without a history, instead of stopping at the edge.
    Position pos =
        PositionFromFen("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
    SearchResult expected = SearchToDepth(pos, 6);
    for (int left : {0, 1, 2, 5, MaxPly}) {
        Position full = pos;
        full.undoCount = UndoStackSize - left;
        for (int i = 0; i < full.undoCount; i++) {
            full.undoStack[i] = UndoRecord{};
            full.undoStack[i].move = EncodeMove(52, 36, WhitePawn);  // ends the repetition walk
        }
        SearchResult result = SearchToDepth(full, 6);
        EXPECT_EQ(result.score, expected.score) << left;
        EXPECT_EQ(LineText(result.line), LineText(expected.line)) << left;
        EXPECT_LE(Thread().position.undoCount, full.undoCount);
        EXPECT_EQ(Thread().position.hash, full.hash);
    }
}

}  // namespace

// Fixed-depth searches of the deepening loop are reproducible to the node. These figures
// follow the evaluation and every search rule: a change to either moves them, and they must then be
// re-recorded on purpose, the same on the 64-bit and the 32-bit build.
TEST_F(Search, FixedDepthFiguresAreReproducible) {
    struct {
        const char* fen;
        int depth;
        uint64_t nodes;
        int score;
        const char* line;
    } cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 6, 33579, 0,
         "d2d4 d7d5 b1c3 b8c6 c1f4 c8f5"},
        {"r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4", 6, 36190, 4,
         "d2d3 d7d5 e4d5 f6d5 e1g1 f8c5"},
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 5, 151350, 4,
         "d5e6 a6e2 c3e2 e7e6 d2f4 h3g2 f3g2"},
        {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 8, 65294, -1,
         "b4f4 h4g3 f4c4 h5h7 b5b6 h7h5 a5a6 c7b6 a6b6 g3g2"},
        {"8/8/8/3k4/8/3K4/3P4/8 w - - 0 1", 12, 17967, 232,
         "d3e3 d5e5 d2d4 e5d5 e3d3 d5e6 d3e4 e6f6 d4d5 f6e7 e4e5 e7d7 d5d6"},
    };
    for (const auto& c : cases) {
        for (int run = 0; run < 2; run++) {
            SearchResult result = SearchToDepth(PositionFromFen(c.fen), c.depth);
            EXPECT_EQ(Thread().nodes, c.nodes) << c.fen;
            EXPECT_EQ(result.score, c.score) << c.fen;
            EXPECT_EQ(LineText(result.line), c.line) << c.fen;
            // The last iteration's deepest node lies at its depth or beyond, in quiescence.
            EXPECT_GE(Thread().selDepth, c.depth) << c.fen;
            EXPECT_LT(Thread().selDepth, MaxPly) << c.fen;
        }
    }
}
