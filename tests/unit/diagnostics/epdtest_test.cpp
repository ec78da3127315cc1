#include "diagnostics/epdtest.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "board/position.h"
#include "board/san.h"
#include "frontend/output.h"
#include "frontend/play.h"
#include "frontend/session.h"
#include "search/searchrequest.h"
#include "search/searchstate.h"
#include "search/sharedsearch.h"
#include "search/tt.h"

namespace {

class EpdRunner : public ::testing::Test {
   protected:
    void SetUp() override {
        ResetSession(session);
        ResizeHash(4);
    }
    void TearDown() override { ResetSession(session); }

    // The runner prints through the front end's iteration report.
    static EpdSettings Settings(int confirmations, double seconds) {
        EpdSettings settings;
        settings.confirmations = confirmations;
        settings.seconds = seconds;
        settings.search.hooks = FrontEndHooks;
        return settings;
    }

    struct Result {
        int total = 0, solved = 0;
        double time = -1.0;
        int yes = 0, no = 0;
    };

    // Runs one position of line with the given time limit, counting the judged iterations.
    static Result Run(const char* line, int confirmations, int32_t ms) {
        Position pos;
        EXPECT_TRUE(SetFromFen(pos, line)) << line;
        Result result;
        testing::internal::CaptureStdout();
        RunEpdPosition(pos, line, Settings(confirmations, ms / 1000.0), result.total, result.solved,
                       result.time, consoleSink);
        std::string output = testing::internal::GetCapturedStdout();
        for (size_t at = output.find(" yes "); at != std::string::npos;
             at = output.find(" yes ", at + 1)) {
            ++result.yes;
        }
        for (size_t at = output.find("  no "); at != std::string::npos;
             at = output.find("  no ", at + 1)) {
            ++result.no;
        }
        return result;
    }
};

const std::string MateInOne = "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - ";

}  // namespace

TEST_F(EpdRunner, AnswersAreJudgedByTheBmAndAmMoves) {
    struct Case {
        std::string ops;
        bool solved;
    } cases[] = {
        {"bm Rd8#;", true},     {"bm Rd8;", true},  // the mark after the move does not matter
        {"bm d1d8;", true},                         // coordinate text
        {"bm Rd7 Rd8#;", true}, {"bm Rd7;", false},         {"am Rd7;", true},  // any other move
        {"am Rd8#;", false},    {"am Rd8# bm Rd8#;", true},  // with both, the bm moves count
        {"id \"Rd8\";", true},                               // the whole line is searched as text
        {"bm Qd8;", false},
    };
    for (const Case& c : cases) {
        std::string line = MateInOne + c.ops;
        Result result = Run(line.c_str(), 1, 200);
        EXPECT_EQ(result.total, 1) << line;
        EXPECT_EQ(result.solved, c.solved ? 1 : 0) << line;
        if (c.solved) {
            EXPECT_EQ(result.yes, 1) << line;  // one right iteration decides
            EXPECT_LT(result.time, 0.2) << line;
        } else {
            EXPECT_EQ(result.yes, 0) << line;
            EXPECT_GE(result.no, 1) << line;
            EXPECT_EQ(result.time, 0.2) << line;  // the full time per position
        }
    }
}

// The searches are made from the request the front end hands over, but every move of each
// position is searched: moves named for the game's root belong to no test position.
TEST_F(EpdRunner, EveryMoveOfThePositionIsSearched) {
    std::string line = MateInOne + "bm Rd8#;";
    Position pos, game;
    ASSERT_TRUE(SetFromFen(pos, line.c_str()));
    SetStartPosition(game);
    EpdSettings settings = Settings(1, 2.0);
    settings.search.rootMoves = {ParseMove("e2e4", game)};
    Result result;
    testing::internal::CaptureStdout();
    RunEpdPosition(pos, line.c_str(), settings, result.total, result.solved, result.time,
                   consoleSink);
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(result.solved, 1) << output;
}

TEST_F(EpdRunner, ConfirmationsSetHowManyDepthsMustAgree) {
    std::string line = MateInOne + "bm Rd8#;";
    for (int confirmations : {1, 2, 3, 5}) {
        Result result = Run(line.c_str(), confirmations, 2000);
        EXPECT_EQ(result.yes, confirmations) << confirmations;
        EXPECT_EQ(result.no, 0) << confirmations;
        EXPECT_EQ(result.solved, 1) << confirmations;
    }
}

namespace {
Position shown;
int shownCount = 0;
}  // namespace

TEST_F(EpdRunner, SuiteShowsEachPositionAndLeavesTheGamePosition) {
    FILE* file = tmpfile();
    ASSERT_NE(file, nullptr);
    fputs((MateInOne + "bm Rd8#;\n").c_str(), file);
    fputs("\n", file);  // passed over
    fputs((MateInOne + "bm Rd8#;\n").c_str(), file);
    rewind(file);
    SetFromFen(session.game, "4k3/8/8/8/8/8/8/R3K3 w Q - 0 1");
    Position before = session.game;
    testing::internal::CaptureStdout();
    shownCount = 0;
    EpdSettings settings = Settings(1, 0.25);
    settings.show = [](const Position& pos) {
        shown = pos;
        ++shownCount;
    };
    RunEpdSuite(file, settings, consoleSink);
    std::string output = testing::internal::GetCapturedStdout();
    fclose(file);
    EXPECT_NE(output.find("\nScore: 2 / 2\n"), std::string::npos) << output;
    char fen[FenBufferSize], beforeFen[FenBufferSize];
    EXPECT_STREQ(GetFen(session.game, fen), GetFen(before, beforeFen));
    EXPECT_EQ(shownCount, 2);
    EXPECT_STREQ(GetFen(shown, fen), "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - -");
    // The last search had the suite's time, without a clock.
    EXPECT_EQ(sharedSearch.request.limits.hardMs, 250);
    EXPECT_EQ(sharedSearch.request.limits.softMs, 250);
    EXPECT_EQ(sharedSearch.request.limits.timeBudget, 0);
}

TEST_F(EpdRunner, EveryPositionGetsItsTimeAfterTheTableIsEmptied) {
    FILE* file = tmpfile();
    ASSERT_NE(file, nullptr);
    for (const char* line :
         {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - bm Rd8#;", "6rk/6pp/8/6N1/8/8/8/6K1 w - - bm Nf7#;",
          "3r2k1/8/8/8/8/8/5PPP/6K1 b - - bm Rd1#;"}) {
        fprintf(file, "%s\n", line);
    }
    rewind(file);
    // Faulting in a new large table, and later emptying it, take longer than the time limit:
    // were they counted, the limit would be due as soon as each search starts.
    ResizeHash(256);
    testing::internal::CaptureStdout();
    RunEpdSuite(file, Settings(1, 0.02), consoleSink);
    std::string output = testing::internal::GetCapturedStdout();
    fclose(file);
    EXPECT_NE(output.find("\nScore: 3 / 3\n"), std::string::npos) << output;
    int judged = 0;
    for (size_t at = output.find(" yes "); at != std::string::npos;
         at = output.find(" yes ", at + 1)) {
        ++judged;
    }
    EXPECT_EQ(judged, 3) << output;
}

TEST_F(EpdRunner, LinesThatAreNoTestPositionsAreReportedAndPassedOver) {
    // Each line with what the runner makes of it: tested (a position with one king of each
    // colour and a bm or am operation), passed over in silence (blank), or reported.
    struct Line {
        std::string text;
        bool tested;
    } lines[] = {
        {MateInOne + "bm Rd8#;\r", true},  // a CRLF line end
        {"   ", false},
        {"# a comment line about Rd8", false},
        {"id \"continued from a long line\"; c0 \"bm\";", false},
        {"8/8/8/8/8/8/8/8 w - - bm a1a2;", false},  // no kings
        {MateInOne + "id \"no operation to judge by\";", false},
        {"6k1/5ppp/8/8/8/8/5PPP/3r2K1 b - - bm Rd8#;", false},  // White is in check
        {std::string("\0", 1) + MateInOne + "bm Rd8#;", true},  // a NUL byte read as a space
        {MateInOne + "am Rd7;", true},
    };
    FILE* file = tmpfile();
    ASSERT_NE(file, nullptr);
    for (const Line& line : lines) {
        fwrite(line.text.data(), 1, line.text.size(), file);
        fputc('\n', file);
    }
    rewind(file);
    testing::internal::CaptureStdout();
    RunEpdSuite(file, Settings(1, 0.2), consoleSink);
    std::string output = testing::internal::GetCapturedStdout();
    fclose(file);
    EXPECT_NE(output.find("\nScore: 3 / 3\n"), std::string::npos) << output;
    for (int number : {3, 4, 5, 6, 7}) {
        std::string report = "line " + std::to_string(number) + " is no test position";
        EXPECT_NE(output.find(report), std::string::npos) << number << output;
    }
    // A FEN that is refused is reported with the reason.
    EXPECT_NE(output.find("line 5 is no test position (White has no king): skipped\n"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("line 7 is no test position (the side not to move is in check)"),
              std::string::npos)
        << output;
    EXPECT_EQ(output.find("line 2 "), std::string::npos) << output;
    EXPECT_EQ(output.find('\r'), std::string::npos);
}
