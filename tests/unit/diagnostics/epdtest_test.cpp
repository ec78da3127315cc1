#include "diagnostics/epdtest.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "board/position.h"
#include "frontend/commandloop.h"
#include "frontend/play.h"
#include "search/searchhooks.h"
#include "search/searchstate.h"
#include "search/tt.h"

namespace {

class EpdRunner : public ::testing::Test {
   protected:
    void SetUp() override {
        // The searches poll standard input; an open pipe with nothing in it keeps them
        // from reading whatever the test runner's input holds.
        ASSERT_EQ(pipe(quietInput), 0);
        savedInput = dup(0);
        dup2(quietInput[0], 0);
        savedLimits = searchLimits;
        savedMode = protocolMode;
        savedPosition = gamePosition;
        ResizeHash(4);
        protocolMode = Console;
        // The runner prints through the front end's iteration report.
        savedHooks = searchHooks;
        searchHooks = FrontEndHooks;
    }
    void TearDown() override {
        dup2(savedInput, 0);
        close(savedInput);
        close(quietInput[0]);
        close(quietInput[1]);
        searchLimits = savedLimits;
        protocolMode = savedMode;
        gamePosition = savedPosition;
        searchHooks = savedHooks;
    }

    struct Result {
        int total = 0, solved = 0;
        double time = -1.0;
        int yes = 0, no = 0;
    };

    // Runs one position of line with the given time limit, counting the judged iterations.
    static Result Run(const char* line, int confirmations, int32_t ms) {
        SetLimits(0, 0, 0, ms, ms);
        Position pos;
        EXPECT_TRUE(SetFromFen(pos, line)) << line;
        Result result;
        testing::internal::CaptureStdout();
        RunEpdPosition(pos, line, confirmations, result.total, result.solved, result.time);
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

    int quietInput[2] = {-1, -1};
    int savedInput = -1;
    SearchLimits savedLimits;
    SearchHooks savedHooks;
    ProtocolMode savedMode;
    Position savedPosition;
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

TEST_F(EpdRunner, ConfirmationsSetHowManyDepthsMustAgree) {
    std::string line = MateInOne + "bm Rd8#;";
    for (int confirmations : {1, 2, 3, 5}) {
        Result result = Run(line.c_str(), confirmations, 2000);
        EXPECT_EQ(result.yes, confirmations) << confirmations;
        EXPECT_EQ(result.no, 0) << confirmations;
        EXPECT_EQ(result.solved, 1) << confirmations;
    }
}

TEST_F(EpdRunner, SuiteRestoresTheGamePositionAndKeepsItsLimits) {
    FILE* file = tmpfile();
    ASSERT_NE(file, nullptr);
    fputs((MateInOne + "bm Rd8#;\n").c_str(), file);
    fputs("\n", file);  // ends the run
    fputs((MateInOne + "bm Rd8#;\n").c_str(), file);
    rewind(file);
    SetFromFen(gamePosition, "4k3/8/8/8/8/8/8/R3K3 w Q - 0 1");
    Position before = gamePosition;
    testing::internal::CaptureStdout();
    RunEpdSuite(file, 1, 0.25);
    std::string output = testing::internal::GetCapturedStdout();
    fclose(file);
    EXPECT_NE(output.find("\nScore: 1 / 1\n"), std::string::npos) << output;
    EXPECT_EQ(output.find("Score: 1 / 2"), std::string::npos) << output;
    char fen[FenBufferSize], beforeFen[FenBufferSize];
    EXPECT_STREQ(GetFen(gamePosition, fen), GetFen(before, beforeFen));
    EXPECT_EQ(searchLimits.hardMs, 250);
    EXPECT_EQ(searchLimits.softMs, 250);
    EXPECT_EQ(searchLimits.timeBudget, 0);
}

TEST_F(EpdRunner, EveryPositionGetsItsFirstIterationHoweverShortTheTime) {
    // The time limit may only stop a search that has a line of its own: the line left by
    // the position before must not cut the next one's first iteration short.
    FILE* file = tmpfile();
    ASSERT_NE(file, nullptr);
    for (const char* line :
         {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - bm Rd8#;", "6rk/6pp/8/6N1/8/8/8/6K1 w - - bm Nf7#;",
          "3r2k1/8/8/8/8/8/5PPP/6K1 b - - bm Rd1#;"}) {
        fprintf(file, "%s\n", line);
    }
    rewind(file);
    // Emptying a large table takes longer than the time limit, so the limit is due as soon
    // as each search starts.
    ResizeHash(64);
    testing::internal::CaptureStdout();
    RunEpdSuite(file, 1, 0.001);
    std::string output = testing::internal::GetCapturedStdout();
    fclose(file);
    EXPECT_NE(output.find("\nScore: 3 / 3\n"), std::string::npos) << output;
    for (const char* mate : {"1. Rd8#", "1. Nf7#", "1. ... Rd1#"}) {
        EXPECT_NE(output.find(mate), std::string::npos) << mate << "\n" << output;
    }
}
