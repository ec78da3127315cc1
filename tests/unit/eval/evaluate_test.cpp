#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "board/makemove.h"
#include "board/san.h"
#include "eval_setup.h"

TEST(Evaluate, StartPositionIsLevelForEitherSide) {
    EXPECT_EQ(FullEval(FromFen(StartFen)), 0);
    EXPECT_EQ(FullEval(FromFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1")), 0);
}

TEST(Evaluate, LazyCutOffOnMaterialAlone) {
    // The side to move is a knight up: a balance of 400 (both sides keep the bishop pair).
    const char* fens[] = {"r1bqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
                          "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/R1BQKBNR b KQkq - 0 1"};
    constexpr int Full = INT_MIN;
    struct Case {
        int alpha, beta, result;
    } cases[] = {
        {0, 200, 200},   {0, 250, 250},    {0, 251, Full},   {600, 700, 600},
        {550, 700, 550}, {549, 700, Full}, {500, 700, Full}, {-Infinity, Infinity, Full},
    };
    for (const char* fen : fens) {
        Position pos = FromFen(fen);
        int full = FullEval(pos);
        EXPECT_GT(full, 300) << fen;
        for (const Case& c : cases) {
            int expected = c.result == Full ? full : c.result;
            EXPECT_EQ(Eval(pos, c.alpha, c.beta), expected)
                << fen << " window " << c.alpha << " " << c.beta;
        }
    }
}

TEST(Evaluate, ExtremeWindowsAreSafe) {
    Position pos = FromFen(StartFen);
    EXPECT_EQ(Eval(pos, INT_MIN, INT_MAX), 0);
    EXPECT_EQ(Eval(pos, INT_MAX, INT_MAX), INT_MAX);
    EXPECT_EQ(Eval(pos, INT_MIN, INT_MIN), INT_MIN);
}

TEST(Evaluate, BishopPairCountsInTheLazyBalance) {
    // Equal material, but only White has two bishops: the balance is 50.
    Position pos = FromFen("2b1kn2/8/8/8/8/8/8/2B1KB2 w - - 0 1");
    EXPECT_EQ(Eval(pos, 200, 300), 200);     // 50 + 150 <= 200
    EXPECT_NE(Eval(pos, 199, 300), 199);     // 50 + 150 > 199
    EXPECT_EQ(Eval(pos, -300, -100), -100);  // 50 - 150 >= -100
    EXPECT_NE(Eval(pos, -300, -99), -99);
}

TEST(Evaluate, ThirdBishopFromUnderPromotionCancelsThePair) {
    // The same promotion b7-b8=B once from a bishop pair and once from a single bishop; the
    // rest of the two changes is identical, so they differ by the bonus lost and gained.
    auto promotionGain = [](const char* fen) {
        Position pos = FromFen(fen);
        int before = WhiteView(pos);
        Move move = ParseMove("b7b8b", pos);
        EXPECT_EQ(MovePromotion(move), WhiteBishop) << fen;
        EXPECT_TRUE(MakeMove(pos, move)) << fen;
        return WhiteView(pos) - before;
    };
    int fromPair = promotionGain("3k4/1Pppp3/8/8/8/8/8/2B2B1K w - - 0 1");
    int fromSingle = promotionGain("3k4/1Pppp3/8/8/8/8/8/2B4K w - - 0 1");
    EXPECT_EQ(fromSingle - fromPair, 2 * BishopPairBonus);
}

TEST(Evaluate, DrawRuleForAPawnlessSideWithAtMostAMinorPiece) {
    struct Case {
        const char* fen;
        bool drawn;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/2B1K3 w - - 0 1", true},
        {"4k3/8/8/8/8/8/8/2B1K3 b - - 0 1", true},
        {"4k3/8/8/8/8/8/8/2N1K3 w - - 0 1", true},
        {"4k3/8/8/8/8/8/8/2N1K3 b - - 0 1", true},
        {"2b1k3/8/8/8/8/8/8/4K3 w - - 0 1", true},
        {"2n1k3/8/8/8/8/8/8/4K3 b - - 0 1", true},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", true},
        {"4k3/8/8/8/8/8/8/4K3 b - - 0 1", true},
        // The lead of the bishop is cut even though the opponent keeps a pawn.
        {"4k3/4p3/8/8/8/8/8/2B1K3 w - - 0 1", true},
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", false},
        {"4k3/8/8/8/8/8/8/R3K3 b - - 0 1", false},
        {"r3k3/8/8/8/8/8/8/4K3 w - - 0 1", false},
        {"4k3/8/8/8/8/8/8/1NB1K3 w - - 0 1", false},
        {"4k3/8/8/8/8/8/8/1NN1K3 w - - 0 1", false},
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", false},
    };
    for (const Case& c : cases) {
        int score = FullEval(FromFen(c.fen));
        if (c.drawn)
            EXPECT_EQ(score, 0) << c.fen;
        else
            EXPECT_GT(abs(score), 50) << c.fen;
    }
}

TEST(Evaluate, PassedPawnAgainstALoneKingUsesTheSquareRule) {
    // The same position with and without a white pawn on e5; the pawn itself is worth its
    // material, its square value and the isolated penalty besides the passed-pawn terms.
    const int pawnOwnTerms = PieceValues[WhitePawn] + PawnPst[36] - 15;
    struct Case {
        const char* withPawn;
        const char* withoutPawn;
        int passedTerms;
    } cases[] = {
        // a8 lies outside the zone of e5 (files b to h): the pawn runs home.
        {"k7/8/8/4P3/8/8/8/1R5K w - - 0 1", "k7/8/8/8/8/8/8/1R5K w - - 0 1", 80 + 80},
        // Black to move: the zone of e4 takes in a8.
        {"k7/8/8/4P3/8/8/8/1R5K b - - 0 1", "k7/8/8/8/8/8/8/1R5K b - - 0 1", 80},
        // h8 is inside the zone of e5.
        {"7k/8/8/4P3/8/8/8/1R5K w - - 0 1", "7k/8/8/8/8/8/8/1R5K w - - 0 1", 80},
        // Black keeps a knight: no race is judged.
        {"kn6/8/8/4P3/8/8/8/1R5K w - - 0 1", "kn6/8/8/8/8/8/8/1R5K w - - 0 1", 80},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WhiteView(c.withPawn) - WhiteView(c.withoutPawn) - pawnOwnTerms, c.passedTerms)
            << c.withPawn;
}

TEST(Evaluate, RookOnAFileWithoutOwnPawns) {
    // The knight on a2 shields the rook's file, so no pawn changes the rook's mobility.
    EXPECT_EQ(WhiteView("4k3/8/p7/8/8/8/N7/R3K3 w - - 0 1"),
              WhiteView("4k3/8/7p/8/8/8/N7/R3K3 w - - 0 1"));
    EXPECT_EQ(WhiteView("4k3/8/8/8/8/7P/N7/R3K3 w - - 0 1") -
                  WhiteView("4k3/8/8/8/8/P7/N7/R3K3 w - - 0 1"),
              10);
}

TEST(Evaluate, PositionIsNotChanged) {
    Position pos = FromFen("r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4");
    const Position copy = pos;
    FullEval(pos);
    EXPECT_EQ(memcmp(pos.board, copy.board, sizeof pos.board), 0);
    EXPECT_EQ(memcmp(pos.pieceBits, copy.pieceBits, sizeof pos.pieceBits), 0);
    EXPECT_EQ(memcmp(pos.pieceCount, copy.pieceCount, sizeof pos.pieceCount), 0);
    EXPECT_EQ(pos.hash, copy.hash);
    EXPECT_EQ(pos.pawnHash, copy.pawnHash);
    EXPECT_EQ(pos.sideToMove, copy.sideToMove);
}
