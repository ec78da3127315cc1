/*
 * Checks one root iteration, called directly with a chosen window and depth, through what it
 * leaves behind: the returned score, the main thread's principal variation and its array of root
 * lines. The fixture prepares the shared search state that RootSearch reads, and each test then
 * changes one setting, such as the number of lines, the stop flag or the adopted request, before
 * it searches. That order matters, because the preparation clears the stop and adopts a default
 * request.
 */
#include "search/rootsearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "board/move.h"
#include "board/position.h"
#include "frontend/session.h"
#include "search/searchrequest.h"
#include "search/searchstate.h"
#include "search/sharedsearch.h"
#include "search_fixture.h"

namespace {

class RootSearchTest : public ::testing::Test {
   protected:
    void SetUp() override {
        ResizeHash(4);
        ResetSession(session);
        BeginTestSearch(Analyzing);
    }
    // Goes back to a default request with no stop, so neither the root moves adopted by one test
    // nor the stop set by another reaches the next.
    void TearDown() override {
        EndTestSearch();
        ResetSession(session);
    }
    int Search(const char* fen, int alpha, int beta, int depth) {
        EXPECT_TRUE(SetFromFen(root, fen)) << fen;
        return RootSearch(Thread(), root, alpha, beta, depth);
    }
    static int FilledLines() {
        // Counts up to the first empty line, so a gap would hide the lines after it; the bound is
        // tested first to keep the index inside the array.
        int filled = 0;
        while (filled < RootLineCount && !Thread().rootLines[filled].line.empty()) ++filled;
        return filled;
    }
    Position root;
};

}  // namespace

TEST_F(RootSearchTest, RootWithoutLegalMoves) {
    struct Case {
        const char* fen;
        // Mate is scored from its ply, and the root is ply 0: 0 - 32768.
        int score;
    } cases[] = {
        {"R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1", -32768},  // checkmated
        {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 0},          // stalemate
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(Search(c.fen, -Infinity, Infinity, 3), c.score) << c.fen;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_TRUE(Thread().pv[0].empty());
        EXPECT_EQ(FilledLines(), 0);
    }
}

TEST_F(RootSearchTest, MultiPvFillsOneLinePerLegalMove) {
    ChangeMultiPv(3);
    // Black has just two legal moves, h8h7 and a6a5, so a third line must stay empty although
    // three are asked for.
    Search("7k/5K2/p7/8/8/8/8/8 b - - 0 1", -Infinity, Infinity, 2);
    EXPECT_EQ(FilledLines(), 2);
    for (int i = 0; i < 2; ++i) EXPECT_GT(Thread().rootLines[i].score, -Infinity);
}

TEST_F(RootSearchTest, EveryLegalMoveGetsALineWithItsScore) {
    ChangeMultiPv(1);
    Position start;
    SetStartPosition(start);
    int score = RootSearch(Thread(), start, -Infinity, Infinity, 2);
    EXPECT_EQ(FilledLines(), 20);
    ASSERT_FALSE(Thread().pv[0].empty());
    // The best line is the one whose score is the root's; later null-window fails keep
    // their bound as score, which is never above it.
    bool found = false;
    for (int i = 0; i < 20; ++i) {
        EXPECT_LE(Thread().rootLines[i].score, score);
        if (Thread().rootLines[i].line.front() == Thread().pv[0].front())
            found = Thread().rootLines[i].score == score;
    }
    EXPECT_TRUE(found);
}

TEST_F(RootSearchTest, FirstMoveStaysProvisionalWhenAllFailLow) {
    ChangeMultiPv(1);
    // No opening move is worth 20000, so every move fails low and the score returned is alpha
    // itself.
    int score = Search("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 20000, 20001, 2);
    EXPECT_EQ(score, 20000);
    ASSERT_FALSE(Thread().pv[0].empty());
    EXPECT_EQ(Thread().pv[0].front(), Thread().rootLines[0].line.front());
}

TEST_F(RootSearchTest, ManyLegalMovesStopAtTheLastSlot) {
    // 218 legal moves: only the first 127 get a line and the last slot stays empty.
    ChangeMultiPv(200);
    Search("3Q4/1Q4Q1/4Q3/2Q4R/Q4Q2/3Q4/1Q4Rp/1K1BBNNk w - - 0 1", -Infinity, Infinity, 1);
    EXPECT_EQ(FilledLines(), 127);
    EXPECT_TRUE(Thread().rootLines[127].line.empty());
}

TEST_F(RootSearchTest, StopDuringTheSearchReturnsAlpha) {
    // Set after SetUp, which clears the stop. The odd alpha of -123 cannot be mistaken for a draw
    // score or an evaluation bound.
    sharedSearch.stop = StopMove;
    EXPECT_EQ(Search("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", -123, Infinity, 3),
              -123);
}

TEST_F(RootSearchTest, RootMovesOfTheRequestAloneAreSearched) {
    struct Case {
        const char* fen;
        std::vector<const char*> moves;
    } cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", {"h2h3", "a2a3"}},
        // In check the root generates evasions: the request's moves are taken from those.
        {"4k3/8/8/8/8/8/3q4/R3K2R w KQ - 0 1", {"e1d2", "e1f1"}},
        // The promotion named, not its siblings.
        {"8/P6k/8/8/8/8/8/K7 w - - 0 1", {"a7a8n"}},
    };
    for (const Case& c : cases) {
        SearchRequest request = RequestFor(PositionFromFen(c.fen), Analyzing);
        for (const char* text : c.moves) request.rootMoves.push_back(FindMove(request.root, text));
        AdoptRequest(request);
        ChangeMultiPv(int32_t(c.moves.size()));
        RootSearch(Thread(), request.root, -Infinity, Infinity, 3);
        // The last case asks for one move after a case with two, so a line left from the earlier
        // search would make the count 2. Stopping here also keeps the loop below from passing on
        // no lines.
        ASSERT_EQ(FilledLines(), int(c.moves.size())) << c.fen;
        for (int i = 0; i < FilledLines(); ++i) {
            Move first = Thread().rootLines[i].line.front();
            // Compares whole moves, so a queen promotion on a7a8 does not pass for the knight
            // promotion.
            EXPECT_NE(std::find(request.rootMoves.begin(), request.rootMoves.end(), first),
                      request.rootMoves.end())
                << c.fen << " " << LineText({first});
        }
    }
}
