#include "frontend/uci.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "../search/search_fixture.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/position.h"
#include "board/san.h"
#include "frontend/options.h"
#include "frontend/output.h"
#include "frontend/searchreport.h"
#include "frontend/session.h"
#include "frontend/timecontrol.h"
#include "frontend/xboard.h"
#include "search/rootsearch.h"
#include "search/searchstate.h"
#include "search/searchthread.h"
#include "search/sharedsearch.h"
#include "search/strength.h"
#include "search/tt.h"

namespace {

// Each test starts from a new session and leaves one.
class UciCommands : public ::testing::Test {
   protected:
    void SetUp() override { ResetSession(session); }
    void TearDown() override { ResetSession(session); }

    static std::string GameFen() {
        char fen[FenBufferSize];
        return GetFen(session.game, fen);
    }
};

void ExpectLimits(const SearchLimits& expected, const std::string& context) {
    EXPECT_EQ(session.nextMove.timeBudget, expected.timeBudget) << context;
    EXPECT_EQ(session.nextMove.depthLimit, expected.depthLimit) << context;
    EXPECT_EQ(session.nextMove.nodeLimit, expected.nodeLimit) << context;
    EXPECT_EQ(session.nextMove.softMs, expected.softMs) << context;
    EXPECT_EQ(session.nextMove.hardMs, expected.hardMs) << context;
}

// The position after e2e4. What matters is the side to move: with it btime and binc count and the
// White clock words are passed over.
const char* const BlackToMove = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1";

}  // namespace

TEST_F(UciCommands, GoWordsSetTheLimits) {
    // Each case starts from the limits {7, 7, 7, soft 7, hard 7} and no increment; fields
    // are listed in the record's order (budget, depth, nodes, soft, hard).
    struct Case {
        const char* fen;
        const char* line;
        SearchLimits limits;
        int32_t increment;
        bool infinite;
    } cases[] = {
        {StartFen, "go", {7, 7, 7, 7, 7}, 0, false},
        {StartFen, "go infinite", {0, 0, 0, 0, 0}, 0, true},
        {StartFen, "go infinite nodes 500", {0, 0, 0, 0, 0}, 0, true},
        {StartFen, "go nodes 500 infinite", {0, 0, 0, 0, 0}, 0, true},
        {StartFen, "go nodes 5000", {0, 0, 5000, 0, 0}, 0, false},
        {StartFen, "go movetime 250", {250, 0, 0, 250, 250}, 0, false},
        // A node or time limit of 0 or less is the least there is, not none.
        {StartFen, "go movetime 0", {1, 0, 0, 1, 1}, 0, false},
        {StartFen, "go nodes 0", {0, 0, 1, 0, 0}, 0, false},
        {StartFen, "go wtime 60000", {60000, 0, 0, 1500, 3000}, 0, false},
        {StartFen, "go btime 60000", {7, 7, 7, 7, 7}, 0, false},
        {StartFen, "go winc 2000", {7, 7, 7, 7, 7}, 2000, false},
        {StartFen, "go binc 2000", {7, 7, 7, 7, 7}, 0, false},
        {BlackToMove, "go btime 40000 binc 500", {40000, 0, 0, 1250, 2500}, 500, false},
        {BlackToMove, "go wtime 40000 winc 500", {7, 7, 7, 7, 7}, 0, false},
        // The last limit word wins; words the engine does not act on are skipped.
        {StartFen, "go movetime 100 nodes 42", {0, 0, 42, 0, 0}, 0, false},
        {StartFen, "go nodes 42 movetime 100", {100, 0, 0, 100, 100}, 0, false},
        {StartFen, "go depth 5 movestogo 20 ponder", {0, 5, 0, 0, 0}, 0, false},
        // A depth adds to the other limits; the clock is shared among the moves to go.
        {StartFen, "go wtime 30000 btime 30000 depth 1", {30000, 1, 0, 750, 1500}, 0, false},
        {StartFen, "go depth 3 nodes 100", {0, 3, 100, 0, 0}, 0, false},
        {StartFen, "go wtime 60000 movestogo 10", {60000, 0, 0, 2500, 5000}, 0, false},
        {StartFen, "go movestogo 1 wtime 60000", {60000, 0, 0, 10000, 20000}, 0, false},
        {StartFen, "go depth 0", {7, 7, 7, 7, 7}, 0, false},
        {StartFen, "go movestogo 5", {7, 7, 7, 7, 7}, 0, false},
        {StartFen, "go searchmoves e2e4 d2d4 nodes 9", {0, 0, 9, 0, 0}, 0, false},
        // A number after a keyword of the other side is a word of its own: it is skipped
        // and the scan goes on.
        {StartFen, "go btime nodes 12", {0, 0, 12, 0, 0}, 0, false},
        // Missing, malformed, negative and huge values.
        {StartFen, "go nodes", {7, 7, 7, 7, 7}, 0, false},
        {StartFen, "go wtime", {7, 7, 7, 7, 7}, 0, false},
        {StartFen, "go nodes abc", {7, 7, 7, 7, 7}, 0, false},
        {StartFen, "go nodes 12abc movetime 30", {30, 0, 0, 30, 30}, 0, false},
        {StartFen, "go movetime -5", {1, 0, 0, 1, 1}, 0, false},
        {StartFen, "go movetime 99999999999", {INT32_MAX, 0, 0, INT32_MAX, INT32_MAX}, 0, false},
        {StartFen, "go nodes -1", {0, 0, 1, 0, 0}, 0, false},
        {StartFen, "go nodes 99999999999999999999999", {0, 0, INT64_MAX, 0, 0}, 0, false},
        {StartFen, "go winc -300", {7, 7, 7, 7, 7}, 0, false},
        {StartFen, "go depth 99999999999", {0, INT32_MAX, 0, 0, 0}, 0, false},
        {StartFen, "go   nodes   77  ", {0, 0, 77, 0, 0}, 0, false},
        {StartFen, "go infinitely nodesx 5", {7, 7, 7, 7, 7}, 0, false},
    };
    for (const Case& c : cases) {
        SetFromFen(session.game, c.fen);
        session.nextMove = MoveLimits(7, 7, 7, 7, 7);
        session.clock.incrementMs = 0;
        session.go.infinite = !c.infinite;
        ReadGoParameters(c.line);
        ExpectLimits(c.limits, c.line);
        EXPECT_EQ(session.clock.incrementMs, c.increment) << c.line;
        EXPECT_EQ(session.go.infinite, c.infinite) << c.line;
    }
}

// The UCI document's own example: after "position startpos", "go infinite searchmoves e2e4
// d2d4" searches those two moves only.
TEST_F(UciCommands, SearchMovesAfterInfiniteAreKept) {
    for (const char* line :
         {"go infinite searchmoves e2e4 d2d4", "go searchmoves e2e4 d2d4 infinite",
          "go infinite nodes 500 searchmoves e2e4 d2d4"}) {
        SetFromFen(session.game, StartFen);
        session.nextMove = MoveLimits(7, 7, 7, 7, 7);
        ReadGoParameters(line);
        EXPECT_TRUE(session.go.infinite) << line;
        ExpectLimits({0, 0, 0, 0, 0}, line);
        ASSERT_EQ(session.go.searchMoves.size(), 2u) << line;
        EXPECT_EQ(session.go.searchMoves[0], ParseMove("e2e4", session.game)) << line;
        EXPECT_EQ(session.go.searchMoves[1], ParseMove("d2d4", session.game)) << line;
    }
    session.go.searchMoves.clear();
}

TEST_F(UciCommands, IncrementCountsForItsOwnGo) {
    // Interfaces send the increments after the times; they count for the same move.
    const char* line = "go wtime 60000 btime 60000 winc 1000 binc 1000";
    ReadGoParameters(line);
    ExpectLimits({60000, 0, 0, 2000, 4000}, "first go");
    EXPECT_EQ(session.clock.incrementMs, 1000);
    ReadGoParameters(line);
    ExpectLimits({60000, 0, 0, 2000, 4000}, "second go");

    SetFromFen(session.game, BlackToMove);
    session.clock.incrementMs = 0;
    ReadGoParameters("go wtime 1000 btime 30000 winc 5000 binc 2000");
    ExpectLimits({30000, 0, 0, 1750, 3500}, "black");
    EXPECT_EQ(session.clock.incrementMs, 2000);
}

TEST_F(UciCommands, SetOptionChangesTheStrengthLimitAndMultiPv) {
    struct Case {
        const char* line;
        bool limitStrength;
        int32_t npsLimit;
        int32_t multiPv;
    } cases[] = {
        // Starting from the limit off at 2000000 nodes per second and one line.
        {"setoption name UCI_LimitStrength value true", true, 2000000, 1},
        {"setoption name UCI_LimitStrength value False", true, 2000000, 1},
        {"setoption name UCI_LimitStrength value 1", true, 2000000, 1},
        {"setoption name UCI_LimitStrength value false", false, 2000000, 1},
        {"setoption name UCI_LimitStrength value 0", false, 2000000, 1},
        {"setoption name UCI_Elo value 2100", false, 200000, 1},
        {"setoption name UCI_Elo value 1200", false, 1124, 1},
        {"setoption name LimitKNPS value 50", true, 50000, 1},
        {"setoption name LimitKNPS value 9999", false, 2000000, 1},
        // Values beyond the announced range are held to it (the top of LimitKNPS's is its
        // "none given"); a value that is no number is refused.
        {"setoption name LimitKNPS value 5000000", false, 2000000, 1},
        {"setoption name LimitKNPS value -5000000", true, 1000, 1},
        {"setoption name MultiPV value 3", false, 2000000, 3},
        {"setoption name MultiPV value 1000", false, 2000000, 128},
        {"setoption name MultiPV value -2", false, 2000000, 1},
        {"setoption name MultiPV value 99999999999999999999", false, 2000000, 128},
        {"setoption name MultiPV value x", false, 2000000, 1},
        {"setoption name MultiPV value 3x", false, 2000000, 1},
        // Names are exact but in any case; a known name without a value does nothing.
        {"setoption name multipv value 3", false, 2000000, 3},
        {"setoption name MultiPVs value 3", false, 2000000, 1},
        {"setoption name MultiPV", false, 2000000, 1},
        {"setoption name MultiPV value", false, 2000000, 1},
        {"setoption name UCI_LimitStrength", false, 2000000, 1},
        {"setoption name", false, 2000000, 1},
        {"setoption", false, 2000000, 1},
        {"setoption name Ponder value true", false, 2000000, 1},
        // The second and fourth words are not looked at.
        {"setoptio x MultiPV y 4", false, 2000000, 4},
    };
    for (const Case& c : cases) {
        session.settings.strength.on = false;
        session.settings.strength.nps = 2000000;
        session.settings.multiPv = 1;
        SetOptionCommand(c.line);
        EXPECT_EQ(session.settings.strength.on, c.limitStrength) << c.line;
        EXPECT_EQ(session.settings.strength.nps, c.npsLimit) << c.line;
        EXPECT_EQ(session.settings.multiPv, c.multiPv) << c.line;
    }
}

TEST_F(UciCommands, LimitKnpsOf9999KeepsASmallerLimitAndEloKeepsTheSwitch) {
    session.settings.strength.on = false;
    SetOptionCommand("setoption name LimitKNPS value 50");
    SetOptionCommand("setoption name LimitKNPS value 9999");
    EXPECT_TRUE(session.settings.strength.on);
    EXPECT_EQ(session.settings.strength.nps, 50000);
    SetOptionCommand("setoption name UCI_Elo value 1500");
    EXPECT_TRUE(session.settings.strength.on);
    EXPECT_EQ(session.settings.strength.nps, 6324);
}

TEST_F(UciCommands, SetOptionHashResizesTheTable) {
    session.protocol = Uci;  // no size line
    SetOptionCommand("setoption name Hash value 2");
    EXPECT_EQ(hashSize, uint64_t(2 * 1048576 / 20));
    // A value that is no whole number is refused with a word, and the table stays; one
    // outside the announced range is held to it.
    struct Case {
        const char* line;
        uint64_t entries;
        const char* message;
    } cases[] = {
        {"setoption name Hash value 0.5", 2 * 1048576 / 20,
         "info string Hash: 0.5 is not a number\n"},
        {"setoption name Hash value junk", 2 * 1048576 / 20,
         "info string Hash: junk is not a number\n"},
        {"setoption name Hash value 0", 1048576 / 20,
         "info string Hash: 0 is outside 1-1024, 1 is used\n"},
        {"setoption name Hash value -1", 1048576 / 20,
         "info string Hash: -1 is outside 1-1024, 1 is used\n"},
        {"setoption name Hash value 4", 4 * 1048576 / 20, ""},
    };
    for (const Case& c : cases) {
        SetOptionCommand("setoption name Hash value 2");
        testing::internal::CaptureStdout();
        SetOptionCommand(c.line);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message) << c.line;
        EXPECT_EQ(hashSize, c.entries) << c.line;
    }
}

// Whether every page of the table is in memory. (That the faulting thread is gone cannot be
// told at once: a joined thread stays listed in /proc for a moment after it has ended.)
bool TableFaultedIn() {
    uintptr_t pageBytes = uintptr_t(sysconf(_SC_PAGESIZE));
    uintptr_t begin = uintptr_t(hashEntries) & ~(pageBytes - 1);
    uintptr_t end = uintptr_t(hashEntries + hashSize);
    std::vector<unsigned char> resident((end - begin + pageBytes - 1) / pageBytes);
    if (mincore(reinterpret_cast<void*>(begin), end - begin, resident.data()) != 0) return false;
    return std::all_of(resident.begin(), resident.end(),
                       [](unsigned char page) { return page & 1; });
}

TEST_F(UciCommands, ReadyOnlyOnceANewTableIsFaultedIn) {
    // A search beside the faulting thread crawls: "readyok" waits for it, and so does
    // xboard's "pong".
    for (void (*command)(const char*) : {IsReadyCommand, PingCommand}) {
        SetOptionCommand("setoption name Hash value 256");
        testing::internal::CaptureStdout();
        command("ping 1");
        std::string answer = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(answer == "readyok\n" || answer == "pong 1\n") << answer;
        EXPECT_TRUE(TableFaultedIn());
    }
    SetOptionCommand("setoption name Hash value 32");
}

TEST_F(UciCommands, PositionSetsTheGamePosition) {
    struct Case {
        const char* line;
        const char* fen;
        int ply;
    } cases[] = {
        {"position startpos", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 0},
        {"position startpos moves e2e4 e7e5",
         "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6", 2},
        // The third word is skipped whatever it is; moves may be given in SAN.
        {"position startpos xyz e2e4", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3",
         1},
        {"position startpos moves e4 Nf6",
         "rnbqkb1r/pppppppp/5n2/8/4P3/8/PPPP1PPP/RNBQKBNR w KQkq -", 2},
        // The list ends at the first word that names no move, or no legal one.
        {"position startpos moves e2e4 xyz e7e5",
         "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3", 1},
        {"position startpos moves e2e4 e2e4 e7e5",
         "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3", 1},
        // e1e2 walks into the rook's attack: refused, and the list ends there.
        {"position fen 4k3/8/8/8/8/8/3r4/4K3 w - - 0 1 moves e1e2 e1f1",
         "4k3/8/8/8/8/8/3r4/4K3 w - -", 0},
        {"position fen 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - -",
         0},
        {"position fen 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 30 moves d1d7 g8f8",
         "5k2/3R1ppp/8/8/8/8/5PPP/6K1 w - -", 60},
        // Without counters the FEN ends at "moves".
        {"position fen 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - moves d1d7",
         "6k1/3R1ppp/8/8/8/8/5PPP/6K1 b - -", 1},
        // The FEN is found after "fen" however the words are spaced.
        {"position   fen   6k1/5ppp/8/8/8/8/5PPP/3R2K1   w  -  -  0  30   moves   d1d7  g8f8",
         "5k2/3R1ppp/8/8/8/8/5PPP/6K1 w - -", 60},
        {"position fen  4k3/8/8/8/8/8/3r4/4K3 b - -", "4k3/8/8/8/8/8/3r4/4K3 b - -", 0},
        {"position fen 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1 moves d1d7 zz g8f8",
         "6k1/3R1ppp/8/8/8/8/5PPP/6K1 b - -", 1},
    };
    for (const Case& c : cases) {
        SetStartPosition(session.game);
        PositionCommand(c.line);
        EXPECT_EQ(GameFen(), c.fen) << c.line;
        EXPECT_EQ(session.game.ply, c.ply) << c.line;
    }
}

TEST_F(UciCommands, MalformedPositionLinesLeaveASoundPosition) {
    const char* const sameAsBefore[] = {
        "position",
        "position ",
        "position startposx",
        "position fe",
        "position fen",
        "position fen ",
        "position fen 8/8",
        "position FEN 6k1/8/8/8/8/8/8/K7 w - -",
        // No FEN before "moves": nothing is set and no move is played.
        "position   fen   ",
        "position fen moves e2e4",
        "position  fen    moves  a1a2",
    };
    for (const char* line : sameAsBefore) {
        SetFromFen(session.game, "4k3/8/8/8/8/8/8/R3K3 w Q - 0 1");
        PositionCommand(line);
        EXPECT_EQ(GameFen(), "4k3/8/8/8/8/8/8/R3K3 w Q -") << line;
    }
    // Junk is read as the FEN reader reads any text; the position stays usable.
    const char* const junk[] = {
        "position fen xyzzy plugh",
        "position fen \x01\x02\xff\xfe\x80 moves e2e4",
        "position fen QQQQQQQQ/QQQQQQQQ/8/8/8/8/qqqqqqqq/K6k w KQkq e3 -5 999999999999",
        "position fen 8/8/8/8/8/8/8/8 w - - moves",
    };
    for (const char* line : junk) {
        PositionCommand(line);
        MoveList list;
        GenerateAllMoves(list, session.game);
        EXPECT_LE(list.count, MaxMoves) << line;
        EXPECT_LE(session.game.undoCount, UndoStackSize) << line;
    }
}

TEST_F(UciCommands, MoveListsLongerThanTheHistoryArePlayedToTheEnd) {
    for (int plies : {600, 601, 1000, 2001}) {
        std::string line = "position startpos moves";
        const char* const shuffle[4] = {" g1f3", " g8f6", " f3g1", " f6g8"};
        for (int i = 0; i < plies; ++i) line += shuffle[i % 4];
        PositionCommand(line.c_str());
        EXPECT_EQ(session.game.ply, plies);
        EXPECT_LE(session.game.undoCount, UndoStackSize);
        EXPECT_EQ(GameFen(), plies % 4 == 0
                                 ? "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -"
                                 : "rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b KQkq -");
        EXPECT_EQ(CountLegalMoves(session.game), 20);
    }
    PositionCommand("position startpos moves e2e4");
    EXPECT_EQ(session.game.undoCount, 1);
}

namespace {

// One search iteration at the root in UCI mode, with its report captured.
std::string UciReportOfOneIteration(const char* fen, int depth) {
    Position pos;
    SetFromFen(pos, fen);
    session.protocol = Uci;
    ResizeHash(4);
    // A search without limits, of the lines the options ask for.
    SearchRequest request;
    request.multiPV = session.settings.multiPv;
    BeginTestSearch(NotSearching, request);
    int score = RootSearch(MainSearchThread(), pos, -Infinity, Infinity, depth);
    MainSearchThread().bestLine = MainSearchThread().pv[0];
    testing::internal::CaptureStdout();
    PrintSearchLine({pos, MainSearchThread(), depth, score, ""});
    return testing::internal::GetCapturedStdout();
}

// The "info multipv" lines of a report.
std::vector<std::string> InfoLines(const std::string& report) {
    std::vector<std::string> lines;
    std::istringstream stream(report);
    for (std::string line; std::getline(stream, line);) {
        // rfind with position 0 can match only at the very start, which makes it a prefix test.
        // getline drops the line break, so it is put back to keep the lines as they were printed.
        if (line.rfind("info multipv ", 0) == 0) lines.push_back(line + "\n");
    }
    return lines;
}

// The centipawn score of an info line; false when it reports none.
bool CentipawnScore(const std::string& line, int& score) {
    size_t at = line.find(" score cp ");
    if (at == std::string::npos) return false;
    score = std::stoi(line.substr(at + 10));
    return true;
}

}  // namespace

TEST_F(UciCommands, MultiPvBeyondTheRootLinesStopsAtTheLastFilledOne) {
    // 218 legal moves: only 127 of them get a root line.
    const char* fen = "R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1";
    SetOptionCommand("setoption name MultiPV value 1000");
    std::vector<std::string> lines = InfoLines(UciReportOfOneIteration(fen, 1));
    ASSERT_EQ(lines.size(), 127u);
    EXPECT_EQ(lines.front().rfind("info multipv 1 depth 1 ", 0), 0u);
    EXPECT_EQ(lines.back().rfind("info multipv 127 depth 1 ", 0), 0u);
}

// The option goes in first because the helper does not touch multiPV. The spaces around b1b3 make
// it the first move of the principal variation, not one found further along.
TEST_F(UciCommands, MultiPvThreePrintsThreeLinesBestFirst) {
    // Taking the queen stands far above every other move.
    const char* fen = "6k1/5ppp/8/8/8/1q6/5PPP/1R4K1 w - - 0 1";
    SetOptionCommand("setoption name MultiPV value 3");
    std::vector<std::string> lines = InfoLines(UciReportOfOneIteration(fen, 3));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find(" pv b1b3 "), std::string::npos) << lines[0];
    // Infinity lets the first line pass; after that a score may equal the one before it but not
    // exceed it.
    int previous = Infinity;
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(lines[k].rfind("info multipv " + std::to_string(k + 1) + " depth 3 ", 0), 0u);
        int score;
        // Has to stop the test on failure: score has no value when the line reports no centipawns.
        ASSERT_TRUE(CentipawnScore(lines[k], score)) << lines[k];
        EXPECT_LE(score, previous) << lines[k];
        previous = score;
    }
}

// A refused set-up is reported in each protocol's way and leaves the game as it was; a UCI
// "position" line remembers the refusal (its "go" answers the null move) until the next one
// is read.
TEST_F(UciCommands, RefusedSetUpsAreReportedAndKeepTheGame) {
    struct Case {
        ProtocolMode protocol;
        void (*command)(const char*);
        const char* line;
        const char* output;
    } cases[] = {
        {Uci, PositionCommand, "position fen 4k3/4R3/8/8/8/8/8/4K3 w - - 0 1 moves e1d1",
         "info string Illegal position: the side not to move is in check\n"},
        {Uci, PositionCommand, "position fen 4k3/8/8/8/8/8/8/4K33 w - - 0 1",
         "info string Illegal position: the placement is not eight ranks of eight squares\n"},
        {Console, PositionCommand, "position fen KK6/8/8/8/8/8/8/k7 w - -",
         "Illegal position: White has more than one king\n"},
        {Xboard, SetboardCommand, "setboard 4k3/9/8/8/8/8/8/4K3 w - - 0 1",
         "tellusererror Illegal position\n"},
        {Xboard, SetboardCommand, "setboard", "tellusererror Illegal position\n"},
        {Console, SetboardCommand, "setboard 4k3/8/8/8/8/8/8/4KX2 w",
         "Illegal position: the placement holds a character that is no piece\n"},
        {Console, SetboardCommand, "setboard P3k3/8/8/8/8/8/8/4K3 w",
         "Illegal position: a pawn stands on the first or last rank\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        session.protocol = c.protocol;
        PositionCommand("position startpos moves e2e4");
        ASSERT_FALSE(session.setUpRefused);
        testing::internal::CaptureStdout();
        c.command(c.line);
        FlushOutput();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.output);
        EXPECT_EQ(GameFen(), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3");
        EXPECT_EQ(session.game.ply, 1);
        EXPECT_EQ(session.setUpRefused, c.command == PositionCommand);
    }
    PositionCommand("position fen 4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    EXPECT_FALSE(session.setUpRefused);
    EXPECT_EQ(GameFen(), "4k3/8/8/8/8/8/8/4K3 w - -");
}
