/*
 * Checks the text PrintSearchLine writes for a finished or running iteration, as console columns
 * and as UCI info lines. Each test fills the state of the search thread by hand (root lines, best
 * line, node count), starts the clock, prints, and compares the captured stdout. No search is run,
 * so scores and variations are exactly what the test put in. Elapsed time is the one part that
 * varies, and the helpers mask it or the test brackets it. The thread and shared request are
 * globals, which the fixture saves and restores.
 */
#include "frontend/searchreport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "../search/search_fixture.h"
#include "board/position.h"
#include "board/san.h"
#include "frontend/session.h"
#include "search/searchstate.h"
#include "search/sharedsearch.h"
#include "search/strength.h"
#include "search/tablebasesearch.h"
#include "syzygy/tablebase.h"

namespace {

class SearchOutput : public ::testing::Test {
   protected:
    void SetUp() override {
        ResizeHash(4);
        ResetSession(session);
        savedMultiPv = sharedSearch.request.multiPV;
        savedNodes = Thread().nodes;
        Thread().selDepth = 0;
        ForgetShownLines();
        // Only filled slots are printed, so lines left from an earlier test would show up as extra
        // output if they were not cleared here.
        for (RootLine& entry : Thread().rootLines) {
            entry.line.clear();
            entry.score = -Infinity;
        }
    }
    void TearDown() override {
        ResetSession(session);
        ChangeMultiPv(savedMultiPv);
        Thread().nodes = savedNodes;
        Thread().bestLine.clear();
        for (RootLine& entry : Thread().rootLines) entry.line.clear();
    }

    // Plays the move texts from pos on a copy and returns them as moves.
    static MoveLine Moves(const Position& pos, const std::vector<const char*>& texts) {
        // The moves are played on a copy so that each text is read in the position where it
        // occurs; "e7e5" can only be parsed after "e2e4". A result of 0 from ParseMove means that
        // the text was no move there.
        Position copy = pos;
        MoveLine line;
        for (const char* text : texts) {
            Move m = ParseMove(text, copy);
            EXPECT_NE(m, 0u) << text;
            EXPECT_TRUE(MakeMove(copy, m)) << text;
            line.push_back(m);
        }
        return line;
    }

    // The console line with its time column (characters 14 to 22) blanked out.
    static std::string ConsoleLine(const Position& pos, int depth, int score, const char* mark) {
        session.protocol = Console;
        StartSearchClock();
        testing::internal::CaptureStdout();
        PrintSearchLine({pos, Thread(), depth, score, mark});
        std::string text = testing::internal::GetCapturedStdout();
        // The replacement has the same 9 characters as the column, so what follows keeps its
        // place. The length check keeps replace from throwing on a text too short to have the
        // column.
        if (text.size() > 23) text.replace(14, 9, " <time>  ");
        return text;
    }

    // The score passed is 0 on purpose of the call's shape only: UCI lines take their scores from
    // the root lines, so tests set them with SetRootLine.
    static std::string UciLines(int depth) {
        session.protocol = Uci;
        testing::internal::CaptureStdout();
        PrintSearchLine({session.game, Thread(), depth, 0, ""});
        return testing::internal::GetCapturedStdout();
    }

    // Replaces the digits after every occurrence of key by "#" and collects their values.
    static std::string MaskNumbers(std::string text, const std::string& key,
                                   std::vector<long long>* values = nullptr) {
        // With key " time ", the text " time 25 nodes" becomes " time # nodes" and 25 is
        // collected. A key with no digit after it is left alone, and the search goes on one
        // character further so that the loop ends.
        for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
            size_t start = at + key.size(), end = start;
            while (end < text.size() && isdigit(static_cast<unsigned char>(text[end]))) ++end;
            if (end == start) continue;
            if (values) values->push_back(std::stoll(text.substr(start, end - start)));
            text.replace(start, end - start, "#");
        }
        return text;
    }

    static void SetRootLine(int slot, int score, const MoveLine& line) {
        Thread().rootLines[slot].line = line;
        Thread().rootLines[slot].score = score;
    }

    int32_t savedMultiPv;
    uint64_t savedNodes;
};

}  // namespace

TEST_F(SearchOutput, ConsoleColumnsAndNumberedVariation) {
    Position start;
    SetStartPosition(start);
    Thread().bestLine = Moves(start, {"e2e4", "e7e5", "g1f3"});
    Thread().nodes = 4567;
    EXPECT_EQ(ConsoleLine(start, 3, 25, ""),
              "  3        25  <time>           4567  1. e4 e5 2. Nf3 \n");
    // The mark goes straight after the first move of the variation, not after the score.
    EXPECT_EQ(ConsoleLine(start, 12, -312, "?"),
              " 12      -312  <time>           4567  1. e4? e5 2. Nf3 \n");
}

TEST_F(SearchOutput, ConsoleTimeColumnIsCentiseconds) {
    Position start;
    SetStartPosition(start);
    Thread().bestLine = Moves(start, {"d2d4"});
    Thread().nodes = 1;
    session.protocol = Console;
    StartSearchClock();
    SleepMs(120);
    // Reading the clock before and after the print gives bounds that hold on a slow machine too.
    // With 121 ms before and 124 ms after, both bounds are 12 and the column must say 12.
    int32_t before = ElapsedMs();
    testing::internal::CaptureStdout();
    PrintSearchLine({start, Thread(), 1, 0, ""});
    std::string text = testing::internal::GetCapturedStdout();
    int32_t after = ElapsedMs();
    ASSERT_GT(text.size(), 23u);
    EXPECT_EQ(text.substr(0, 14), "  1         0 ");
    // The clock as it read while the line was printed, however late that was.
    int centiseconds = std::stoi(text.substr(14, 9));
    EXPECT_GE(centiseconds, before / 10);
    EXPECT_LE(centiseconds, after / 10);
}

TEST_F(SearchOutput, BlackToMoveStartsWithEllipsis) {
    // Game ply 9: Black's fifth move.
    Position pos =
        PositionFromFen("rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 5");
    // Black's move in full move 5 is ply (5 - 1) * 2 + 1 = 9. The printed number depends on it, so
    // it is checked first.
    ASSERT_EQ(pos.ply, 9);
    Thread().bestLine = Moves(pos, {"b8c6", "f1b5", "a7a6"});
    Thread().nodes = 100;
    EXPECT_EQ(ConsoleLine(pos, 5, 40, "!"),
              "  5        40  <time>            100  5. ... Nc6! 6. Bb5 a6 \n");
}

TEST_F(SearchOutput, MateMarksAndChecks) {
    Position pos = PositionFromFen("6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1");
    Thread().bestLine = Moves(pos, {"a1a8"});
    Thread().nodes = 30;
    EXPECT_EQ(ConsoleLine(pos, 2, 32767, ""),
              "  2     32767  <time>             30  1. Ra8# {+Mate in 1} \n");

    // Checks that are not the announced mate get only "+".
    Position rook = PositionFromFen("4k3/8/8/8/8/8/8/4K2R w K - 0 1");
    Thread().bestLine = Moves(rook, {"h1h8", "e8d7", "h8h7"});
    EXPECT_EQ(ConsoleLine(rook, 4, 600, ""),
              "  4       600  <time>             30  1. Rh8+ Kd7 2. Rh7+ \n");

    // Seen from the side that gets mated.
    Position mated = PositionFromFen("7k/6pp/8/8/8/8/r5PP/1R5K b - - 0 1");
    // The score -32766 is two plies from 32768: Black moves, then White mates. The "#" therefore
    // goes on the second move, and the distance is counted in the mating side's moves.
    Thread().bestLine = Moves(mated, {"a2a3", "b1b8"});
    EXPECT_EQ(ConsoleLine(mated, 3, -32766, "?"),
              "  3    -32766  <time>             30  1. ... Ra3? 2. Rb8# {-Mate in 1} \n");
}

TEST_F(SearchOutput, NodeCountBeyond32Bits) {
    Position start;
    SetStartPosition(start);
    Thread().bestLine = Moves(start, {"e2e4"});
    // This count no longer fits a signed 32-bit number, and the one below no longer fits an
    // unsigned one either. Both end in the same column as smaller counts.
    Thread().nodes = 3000000000ULL;
    EXPECT_EQ(ConsoleLine(start, 20, 7, ""), " 20         7  <time>     3000000000  1. e4 \n");
    Thread().nodes = 123456789012ULL;
    EXPECT_EQ(ConsoleLine(start, 20, 7, ""), " 20         7  <time>   123456789012  1. e4 \n");
}

// With MultiPV the console and xboard get one line per line asked for, best first, each with
// its own score; the iteration's mark goes on the first.
TEST_F(SearchOutput, ConsoleShowsAsManyLinesAsMultiPvAsks) {
    SetStartPosition(session.game);
    SetRootLine(0, 10, Moves(session.game, {"a2a3"}));
    SetRootLine(1, 35, Moves(session.game, {"e2e4", "e7e5"}));
    SetRootLine(2, 20, Moves(session.game, {"d2d4"}));
    Thread().bestLine = Moves(session.game, {"e2e4", "e7e5"});
    Thread().nodes = 4567;
    auto lines = [this](int count) {
        ChangeMultiPv(count);
        session.protocol = Console;
        testing::internal::CaptureStdout();
        PrintSearchLine({session.game, Thread(), 6, 35, "!"});
        std::string text = testing::internal::GetCapturedStdout(), masked;
        for (size_t start = 0; start < text.size();) {
            // The newline is what moves start forward, so every printed line has to end in one.
            size_t end = text.find('\n', start) + 1;
            std::string line = text.substr(start, end - start);
            if (line.size() > 23) line.replace(14, 9, " <time>  ");
            masked += line;
            start = end;
        }
        return masked;
    };
    EXPECT_EQ(lines(1), "  6        35  <time>           4567  1. e4! e5 \n");
    EXPECT_EQ(lines(2),
              "  6        35  <time>           4567  1. e4! e5 \n"
              "  6        20  <time>           4567  1. d4 \n");
    // Five lines are asked for but only three slots are filled, so three are printed.
    EXPECT_EQ(lines(5),
              "  6        35  <time>           4567  1. e4! e5 \n"
              "  6        20  <time>           4567  1. d4 \n"
              "  6        10  <time>           4567  1. a3 \n");
}

// A line cut short that the table does not continue (here an empty table) is shown as the
// longer line shown before from the same position when it starts with all of it.
TEST_F(SearchOutput, ALineCutShortKeepsTheLongerLineShownBefore) {
    ResizeHash(1);
    ChangeMultiPv(1);
    Thread().nodes = 100;
    auto shown = [this](const Position& root, const std::vector<const char*>& moves) {
        SetRootLine(0, 20, Moves(root, moves));
        session.protocol = Uci;
        testing::internal::CaptureStdout();
        PrintSearchLine({root, Thread(), 3, 20, ""});
        std::string text = testing::internal::GetCapturedStdout();
        // The space before "pv" keeps this from matching inside "multipv". The 4 is the length of
        // " pv ", and the rest of the line is returned with its trailing space.
        size_t pv = text.find(" pv ");
        return text.substr(pv + 4, text.find('\n', pv) - pv - 4);
    };
    Position start, other;
    SetStartPosition(start);
    SetStartPosition(other);
    PlayMoves(other, {"e2e4"});
    EXPECT_EQ(shown(start, {"e2e4", "e7e5", "g1f3"}), "e2e4 e7e5 g1f3 ");
    EXPECT_EQ(shown(start, {"e2e4"}), "e2e4 e7e5 g1f3 ");
    // This line leaves the remembered one at its second move, so it is shown as it is and takes
    // its place: the next "e2e4" is continued with c7c5, not e7e5.
    EXPECT_EQ(shown(start, {"e2e4", "c7c5"}), "e2e4 c7c5 ");
    EXPECT_EQ(shown(start, {"e2e4"}), "e2e4 c7c5 ");
    EXPECT_EQ(shown(start, {"d2d4"}), "d2d4 ");
    // Another position forgets them, and so does a new search.
    EXPECT_EQ(shown(other, {"e7e5", "g1f3"}), "e7e5 g1f3 ");
    EXPECT_EQ(shown(start, {"e2e4", "e7e5"}), "e2e4 e7e5 ");
    ForgetShownLines();
    EXPECT_EQ(shown(start, {"e2e4"}), "e2e4 ");
}

TEST_F(SearchOutput, UciPrintsTheBestLinesFirstThenTheSummary) {
    SetStartPosition(session.game);
    SetRootLine(0, 10, Moves(session.game, {"a2a3"}));
    SetRootLine(1, 35, Moves(session.game, {"e2e4", "e7e5"}));
    SetRootLine(2, 20, Moves(session.game, {"d2d4"}));
    SetRootLine(3, 35, Moves(session.game, {"g1f3"}));
    SetRootLine(4, -5, Moves(session.game, {"h2h4"}));
    // Slots 1 and 3 share the score 35, and the lower slot comes first. Slot 2 with 20 is third,
    // and slots 0 and 4 fall outside the three asked for. The seldepth printed is 6 although
    // set-up put it to 0, as it is not shown below the depth.
    ChangeMultiPv(3);
    Thread().nodes = 90000;
    StartSearchClock();
    SleepMs(20);
    std::string text = UciLines(6);
    std::vector<long long> times, rates;
    text = MaskNumbers(MaskNumbers(text, " time ", &times), " nps ", &rates);
    EXPECT_EQ(text,
              "info multipv 1 depth 6 seldepth 6 score cp 35 time # nodes 90000 nps # hashfull 0 "
              "pv e2e4 e7e5 \n"
              "info multipv 2 depth 6 seldepth 6 score cp 35 time # nodes 90000 nps # hashfull 0 "
              "pv g1f3 \n"
              "info multipv 3 depth 6 seldepth 6 score cp 20 time # nodes 90000 nps # hashfull 0 "
              "pv d2d4 \n"
              "info time # nodes 90000 nps #\n");
    ASSERT_EQ(times.size(), 4u);
    ASSERT_EQ(rates.size(), 4u);
    EXPECT_GE(times[0], 20);
    // The division comes first and drops the remainder: at 21 ms, 90000 / 21 is 4285 and the rate
    // 4285000. The sleep above keeps the time from being 0.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(rates[i], (90000 / times[i]) * 1000);
}

TEST_F(SearchOutput, UciLineCountFollowsMultiPv) {
    SetStartPosition(session.game);
    SetRootLine(0, 10, Moves(session.game, {"a2a3"}));
    SetRootLine(1, 30, Moves(session.game, {"e2e4"}));
    Thread().nodes = 500;
    StartSearchClock();
    SleepMs(5);
    auto masked = [](const std::string& text) {
        return MaskNumbers(MaskNumbers(text, " time "), " nps ");
    };
    const std::string summary = "info time # nodes 500 nps #\n";
    // A count of 0 or less prints no variation at all, but the summary still comes.
    for (int32_t count : {0, -7}) {
        ChangeMultiPv(count);
        EXPECT_EQ(masked(UciLines(2)), summary) << count;
    }
    // More lines asked for than exist, or than there are slots: the filled ones only.
    for (int32_t count : {5, 128, 100000, INT32_MAX}) {
        ChangeMultiPv(count);
        EXPECT_EQ(masked(UciLines(2)),
                  "info multipv 1 depth 2 seldepth 2 score cp 30 time # nodes 500 nps # hashfull 0 "
                  "pv e2e4 \n"
                  "info multipv 2 depth 2 seldepth 2 score cp 10 time # nodes 500 nps # hashfull 0 "
                  "pv a2a3 \n" +
                      summary)
            << count;
    }
}

TEST_F(SearchOutput, UciMateScores) {
    SetStartPosition(session.game);
    // Mate scores count plies down from 32768. A win in n plies shows (n + 1) / 2 moves and a loss
    // n / 2, both rounded down: 32765 is 3 plies and "mate 2", -32719 is 49 plies and "mate -24".
    // From 50 plies on, as with 32718, the score is printed as centipawns. The space after each
    // number keeps "mate 2" from matching "mate 25".
    struct Case {
        int score;
        const char* text;
    } cases[] = {
        {32765, " mate 2 "},    {32767, " mate 1 "},     {32719, " mate 25 "},
        {32718, " cp 32718 "},  {-32766, " mate -1 "},   {-32768, " mate -0 "},
        {-32719, " mate -24 "}, {-32718, " cp -32718 "},
    };
    ChangeMultiPv(1);
    Thread().nodes = 10;
    for (const Case& c : cases) {
        SetRootLine(0, c.score, Moves(session.game, {"f2f3"}));
        StartSearchClock();
        std::string text = UciLines(4);
        EXPECT_NE(text.find(std::string("score") + c.text), std::string::npos)
            << c.score << ": " << text;
    }
}

TEST_F(SearchOutput, UciWithoutElapsedTimeHasNoNpsAndNoSummary) {
    SetStartPosition(session.game);
    SetRootLine(0, 12, Moves(session.game, {"c2c4"}));
    ChangeMultiPv(1);
    Thread().nodes = 42;
    StartSearchClock();
    std::string text = UciLines(1);
    // The clock only runs forward, so 0 after the print means 0 during it. If a millisecond has
    // already passed, the test checks nothing.
    if (ElapsedMs() == 0) {
        EXPECT_EQ(
            text,
            "info multipv 1 depth 1 seldepth 1 score cp 12 time 0 nodes 42 hashfull 0 pv c2c4 \n");
    }
}

TEST_F(SearchOutput, TablesSetShowTheirVerdictAndHits) {
    ASSERT_GT(InitTablebases(TALUN_TEST_DATA "/data/tables").largestPieces, 0);
    SetStartPosition(session.game);
    ChangeMultiPv(1);
    Thread().nodes = 10;
    Thread().tbHits = 7;
    // The verdict of the tables replaces the searched score: a win shows 25000 over the searched
    // 300, and a draw shows 0 over -50. A mate found by the search is kept, as it says more than
    // the win: MateIn(3) prints "mate 2". With tables set, the hits appear in both forms.
    struct Case {
        int verdict, searched;
        const char* uci;
        const char* console;
    } cases[] = {
        {TablebaseWinIn(0), 300, " cp 25000 ", "  4     25000  <time>             10  7\t1. f3 \n"},
        {TablebaseWinIn(0), MateIn(3), " mate 2 ",
         "  4     32765  <time>             10  7\t1. f3 \n"},
        {0, -50, " cp 0 ", "  4         0  <time>             10  7\t1. f3 \n"},
    };
    for (const Case& c : cases) {
        sharedSearch.request.rootVerdict = {true, c.verdict};
        SetRootLine(0, c.searched, Moves(session.game, {"f2f3"}));
        StartSearchClock();
        std::string text = UciLines(4);
        EXPECT_NE(text.find(std::string("score") + c.uci), std::string::npos) << text;
        EXPECT_NE(text.find(" hashfull 0 tbhits 7 pv f2f3 "), std::string::npos) << text;
        Thread().bestLine = Moves(session.game, {"f2f3"});
        EXPECT_EQ(ConsoleLine(session.game, 4, c.searched, ""), c.console);
    }
    // Tear-down does not touch the verdict, the hit count or the loaded tables, so they are put
    // back here; otherwise later tests would print hits and this verdict.
    sharedSearch.request.rootVerdict = RootVerdict();
    Thread().tbHits = 0;
    InitTablebases("");
}
