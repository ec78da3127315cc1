#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "search/busymoves.h"
#include "search/sharedsearch.h"
#include "search/strength.h"
#include "search/threadpool.h"
#include "search_fixture.h"

namespace {

// A game move searched on every thread to the limits given, from a fresh table (a small one:
// the pages of a new table cost more than these searches).
SearchResult SearchOnThreads(const Position& root, int depth, uint64_t nodes) {
    FreshTable(2);
    SearchRequest request = RequestFor(root);
    request.limits.depthLimit = depth;
    request.limits.nodeLimit = nodes;
    return RunRequest(request);
}

std::string FenOf(const Position& pos) {
    char fen[FenBufferSize];
    return GetFen(pos, fen);
}

// True when every move of line can be played in turn from root.
bool IsPlayable(const Position& root, const MoveLine& line) {
    Position pos = root;
    for (Move m : line) {
        if (FindMove(pos, LineText({m}).c_str()) != m || !MakeMove(pos, m)) return false;
    }
    return true;
}

class Threads : public testing::Test {
   protected:
    void TearDown() override {
        SetThreadCount(1);
        EndTestSearch();
        ResizeHash(32);
    }
};

// Positions with few moves, checks, mates and stalemates, where a move from the table that
// belongs to another position is most likely to be taken for one of this one.
const char* const Positions[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1",  // mate in one
    "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",     // stalemate
    "6rk/5Npp/8/8/8/8/8/6K1 b - - 0 1",   // mated
    "k7/8/1K6/8/8/8/8/7R b - - 0 1",      // one legal move
    "4k3/8/4K3/8/8/8/8/R7 b - - 0 1",     // two legal moves
    "8/8/8/8/8/5k2/6p1/6K1 w - - 0 1",    // the last white moves before a draw
    "r1b1kb1r/pppp1ppp/5q2/4n3/3KP3/2N3PN/PPP4P/R1BQ1B1R b kq - 0 1",
    "4r1k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1",
    "8/P7/8/8/8/8/6k1/4K3 w - - 0 1",  // a promotion
};

}  // namespace

TEST_F(Threads, EveryAnnouncedLineIsLegalOnEveryCount) {
    for (int threads : {2, 3, 4}) {
        SetThreadCount(threads);
        ASSERT_EQ(ThreadCount(), threads);
        for (const char* fen : Positions) {
            Position root = PositionFromFen(fen);
            bool hasMove = FirstLegalMove(root) != 0;
            for (int depth = 1; depth <= 7; depth += 3) {
                SearchResult result = SearchOnThreads(root, depth, 0);
                EXPECT_EQ(result.line.empty(), !hasMove) << fen << " depth " << depth;
                EXPECT_TRUE(IsPlayable(root, result.line))
                    << fen << " " << threads << " threads: " << LineText(result.line);
            }
        }
    }
}

TEST_F(Threads, DepthGoalEndsTheSearchOnWhicheverThreadReachesIt) {
    // A helper that finishes the goal first ends the search, and its line is the answer.
    SetThreadCount(4);
    for (const char* fen : {Positions[0], Positions[1], Positions[2], Positions[10]}) {
        Position root = PositionFromFen(fen);
        for (int depth : {5, 8}) {
            SearchResult result = SearchOnThreads(root, depth, 0);
            EXPECT_GE(result.depth, depth) << fen;
            EXPECT_EQ(result.ended, StopMove) << fen;
            EXPECT_EQ(result.line, Thread().bestLine);
            EXPECT_TRUE(IsPlayable(root, result.line)) << fen << ": " << LineText(result.line);
        }
    }
}

TEST(BusyMoves, MarksOneMoveOfOneNodeUntilCleared) {
    const uint64_t node = 0x0123456789ABCDEFull, other = node ^ (1ull << 40);
    const Move m = 0x1234, n = 0x1235;
    EXPECT_FALSE(MoveIsBusy(node, m));
    MarkMoveBusy(node, m);
    EXPECT_TRUE(MoveIsBusy(node, m));
    EXPECT_FALSE(MoveIsBusy(node, n));
    EXPECT_FALSE(MoveIsBusy(other, m));
    ClearMoveBusy(node, m);
    EXPECT_FALSE(MoveIsBusy(node, m));
    // Clearing a move another search has since put in the slot leaves that mark.
    MarkMoveBusy(node, m);
    ClearMoveBusy(node, n);
    EXPECT_TRUE(MoveIsBusy(node, m));
    ClearMoveBusy(node, m);
}

TEST_F(Threads, MovesFromTheTableAreOnlyHints) {
    // Every position gets a table entry whose move belongs to another position; the search
    // must rank only the moves it generates.
    SetThreadCount(4);
    Position root = PositionFromFen("k7/8/1K6/8/8/8/8/7R b - - 0 1");
    Position elsewhere = PositionFromFen(Positions[1]);
    Move foreign = FindMove(elsewhere, "e5f7");
    ASSERT_NE(foreign, 0u);
    FreshTable();
    StoreHash(root, foreign, 1, 0, Exact, 0);
    SearchRequest request = RequestFor(root);
    request.limits.depthLimit = 4;
    SearchResult result = RunRequest(request);
    ASSERT_FALSE(result.line.empty());
    EXPECT_EQ(LineText({result.line.front()}), "a8b8");
    EXPECT_TRUE(IsPlayable(root, result.line)) << LineText(result.line);
}

TEST_F(Threads, GamesPlayedOnFourThreadsHaveOnlyLegalMoves) {
    SetThreadCount(4);
    srand(13);
    for (const char* fen : {Positions[0], Positions[1], Positions[2], Positions[10]}) {
        Position game = PositionFromFen(fen);
        for (int move = 0; move < 40; ++move) {
            if (FirstLegalMove(game) == 0 || DrawByMaterial(game)) break;
            SearchResult result = SearchOnThreads(game, 0, 2000 + uint64_t(rand() % 20000));
            ASSERT_FALSE(result.line.empty()) << FenOf(game);
            ASSERT_TRUE(IsPlayable(game, result.line))
                << FenOf(game) << ": " << LineText(result.line);
            ASSERT_TRUE(MakeMove(game, result.line.front()));
        }
    }
}

TEST_F(Threads, NodeLimitCountsEveryThread) {
    SetThreadCount(4);
    Position root = PositionFromFen(Positions[1]);
    constexpr uint64_t Limit = 200000;
    SearchOnThreads(root, 0, Limit);
    uint64_t total = SearchedNodes(Thread());
    EXPECT_GE(total, Limit);
    // The main search sums the others at every 8192nd node of its own.
    EXPECT_LT(total, Limit + 4 * 4 * 8192) << "main " << uint64_t(Thread().nodes);
    EXPECT_LT(uint64_t(Thread().nodes), Limit);
}

TEST_F(Threads, BackToOneThreadTheSearchIsWhatItWas) {
    Position root = PositionFromFen(Positions[1]);
    SearchResult before = SearchOnThreads(root, 6, 0);
    uint64_t nodes = Thread().nodes;
    SetThreadCount(5);
    SearchOnThreads(root, 6, 0);
    SetThreadCount(2);
    SearchOnThreads(root, 6, 0);
    SetThreadCount(1);
    SearchResult after = SearchOnThreads(root, 6, 0);
    EXPECT_EQ(uint64_t(Thread().nodes), nodes);
    EXPECT_EQ(SearchedNodes(Thread()), nodes);
    EXPECT_EQ(LineText(after.line), LineText(before.line));
    EXPECT_EQ(after.score, before.score);
}

TEST_F(Threads, CountIsHeldWithinItsRange) {
    for (int asked : {0, -3, 1, 7, 64, 100000}) {
        SetThreadCount(asked);
        EXPECT_EQ(ThreadCount(), asked < 1                  ? 1
                                 : asked > MaxThreadCount() ? MaxThreadCount()
                                                            : asked)
            << asked;
    }
    EXPECT_GE(MaxThreadCount(), 64);
}

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

TEST_F(Threads, StopEndsEverySearchThreadAtOnce) {
    for (bool limited : {false, true}) {
        SetThreadCount(4);
        FreshTable();
        SearchRequest request = RequestFor(PositionFromFen(Positions[0]), Analyzing);
        // Under the strength limit the helpers sleep most of the time.
        request.strength = {limited, 40000};
        BeginSearch(Analyzing);
        // The command loop's "stop", from its own thread after a while.
        Clock::time_point stopTime;
        std::thread interface([&stopTime] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            stopTime = Clock::now();
            sharedSearch.stop = StopMove;
        });
        SearchResult result = RunSearch(request);
        auto returned = Clock::now();
        interface.join();
        searchState = NotSearching;
        EXPECT_EQ(result.ended, StopMove);
        EXPECT_EQ(sharedSearch.stop, StopMove);  // what ended the main search, as before
        double waitedMs = std::chrono::duration<double, std::milli>(returned - stopTime).count();
        // A few milliseconds on a quiet machine; the bound leaves room for the sanitizers.
        EXPECT_LT(waitedMs, 500.0) << (limited ? "limited" : "full speed");
        // The helpers searched, and all of them have stopped: the count no longer moves.
        uint64_t helpers = HelperNodes();
        EXPECT_GT(helpers, 0u);
        SleepMs(20);
        EXPECT_EQ(HelperNodes(), helpers);
    }
}

TEST_F(Threads, StrengthLimitHoldsTheTotal) {
    SetThreadCount(4);
    FreshTable();
    SearchRequest request = RequestFor(PositionFromFen(Positions[1]));
    request.strength = {true, 20000};
    request.limits.hardMs = request.limits.softMs = 1000;
    RunRequest(request);
    double seconds = ElapsedMs() / 1000.0;
    double nps = double(SearchedNodes(Thread())) / seconds;
    EXPECT_LT(nps, 20000 * 1.5);
    EXPECT_GT(nps, 20000 * 0.3);
}
