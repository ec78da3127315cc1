#include "frontend/checkinput.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <string>

#include "board/position.h"
#include "board/san.h"
#include "frontend/commandloop.h"
#include "frontend/play.h"
#include "search/searchstate.h"
#include "search/searchthread.h"

namespace {

// Feeds lines to the input check through a pipe put in place of standard input.
class CheckInputTest : public ::testing::Test {
   protected:
    void SetUp() override {
        setvbuf(stdin, nullptr, _IONBF, 0);  // as at start-up: lines stay in the descriptor
        savedInput = dup(0);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        dup2(fds[0], 0);
        // Descriptor 0 is now the only read end and writeEnd the only write end, so closing
        // writeEnd is enough to produce the end of input.
        close(fds[0]);
        writeEnd = fds[1];
        savedState = searchState;
        savedMultiPv = multiPV;
        SetStartPosition(gamePosition);
        stopRequest = NoStop;
        pendingCommands.clear();
    }
    void TearDown() override {
        close(writeEnd);
        dup2(savedInput, 0);
        close(savedInput);
        // The end-of-file flag belongs to the stream, not the descriptor, so putting the old
        // descriptor back does not reset it.
        clearerr(stdin);  // a test may have read the end of its input
        searchState = savedState;
        multiPV = savedMultiPv;
        stopRequest = NoStop;
        pendingCommands.clear();
    }
    // Nothing reads while this writes, so the text has to fit in the pipe's capacity or the write
    // would block for good.
    void Send(const std::string& text) {
        ASSERT_EQ(write(writeEnd, text.data(), text.size()), ssize_t(text.size()));
    }
    // Runs one check on the line and returns what it printed.
    std::string CheckLine(SearchState state, const std::string& line) {
        // Sets the state but not stopRequest. If CheckInput declines to read, the line stays in
        // the pipe and a later call gets it first.
        searchState = state;
        Send(line + "\n");
        testing::internal::CaptureStdout();
        CheckInput();
        return testing::internal::GetCapturedStdout();
    }
    int savedInput = -1, writeEnd = -1;
    SearchState savedState;
    int32_t savedMultiPv;
};

}  // namespace

TEST_F(CheckInputTest, ThinkingTable) {
    struct Case {
        const char* line;
        StopRequest stop;
        const char* printed;
        const char* queued;  // left for after the move, "" for nothing
    } cases[] = {
        {"isready", NoStop, "readyok\n", ""},
        {"?", StopMove, "", ""},
        {"stop", StopMove, "", ""},
        {"st 5", NoStop, "", ""},
        {"sto", NoStop, "", ""},
        {"new", StopAbort, "", ""},
        {"result 1-0", StopAbort, "", ""},
        {"resul", NoStop, "", ""},
        {"ping 3", NoStop, "", "ping 3"},
        {"exit", NoStop, "", ""},
        {"e2e4", NoStop, "", ""},
        {"board", NoStop, "", ""},
        {"", NoStop, "", ""},
    };
    for (const Case& c : cases) {
        stopRequest = NoStop;
        pendingCommands.clear();
        EXPECT_EQ(CheckLine(Thinking, c.line), c.printed) << c.line;
        EXPECT_EQ(stopRequest, c.stop) << c.line;
        std::deque<std::string> queued;
        if (*c.queued) queued.push_back(c.queued);
        EXPECT_EQ(pendingCommands, queued) << c.line;
    }
}

TEST_F(CheckInputTest, AnalyzingTable) {
    struct Case {
        const char* line;
        StopRequest stop;
        std::deque<std::string> queued;
    } cases[] = {
        {"e2e4", StopAbort, {"force", "e2e4", "analyze"}},
        {"Nf3", StopAbort, {"force", "Nf3", "analyze"}},
        {"undo", StopAbort, {"undo", "analyze"}},
        {"remove", StopAbort, {"undo", "analyze"}},
        {"und", NoStop, {}},
        {"exit", StopAbort, {}},
        {"st", StopAbort, {}},
        {"new", StopAbort, {}},
        {"?", NoStop, {}},
        {"e2e5", NoStop, {}},
        // xboard's settings dialog: MultiPV is taken at once, the table size restarts the
        // analysis with it.
        {"option MultiPV=2", NoStop, {}},
        {"option Hash=2", StopAbort, {"option Hash=2", "analyze"}},
        // xboard's analysis commands: a new position restarts the analysis from it.
        {"setboard 8/8/8/4k3/8/8/4P3/4K3 w - - 0 1",
         StopAbort,
         {"setboard 8/8/8/4k3/8/8/4P3/4K3 w - - 0 1", "analyze"}},
        {"ping 4", NoStop, {}},
        {"bk", NoStop, {}},
        {"hint", NoStop, {}},
    };
    for (const Case& c : cases) {
        stopRequest = NoStop;
        pendingCommands.clear();
        CheckLine(Analyzing, c.line);
        EXPECT_EQ(stopRequest, c.stop) << c.line;
        EXPECT_EQ(pendingCommands, c.queued) << c.line;
    }
    stopRequest = NoStop;
    EXPECT_NE(CheckLine(Analyzing, "board").find("r"), std::string::npos);
    EXPECT_EQ(CheckLine(Analyzing, "isready"), "readyok\n");
    // ping is answered at once: analysis is not the engine's move.
    EXPECT_EQ(CheckLine(Analyzing, "ping 12"), "pong 12\n");
    // xboard's status request: time, nodes, depth, root moves left and in all.
    EXPECT_EQ(CheckLine(Analyzing, ".").rfind("stat01: ", 0), 0u);
    EXPECT_EQ(stopRequest, NoStop);
}

// While the engine thinks on its move, an option it cannot take now waits for the move.
TEST_F(CheckInputTest, XboardOptionsWhileThinking) {
    CheckLine(Thinking, "option MultiPV=3");
    EXPECT_EQ(multiPV, 3);
    CheckLine(Thinking, "option Threads=2");
    EXPECT_EQ(stopRequest, NoStop);
    EXPECT_EQ(pendingCommands, std::deque<std::string>{"option Threads=2"});
}

// Fewer words count here than in the other states: "stop" and "?" do not end the run, and
// "isready" gets no answer.
TEST_F(CheckInputTest, EpdTestingTable) {
    for (const char* line : {"exit", "new"}) {
        stopRequest = NoStop;
        CheckLine(EpdTesting, line);
        EXPECT_EQ(stopRequest, StopAbort) << line;
    }
    for (const char* line : {"stop", "?", "isready", "e2e4"}) {
        stopRequest = NoStop;
        EXPECT_EQ(CheckLine(EpdTesting, line), "") << line;
        EXPECT_EQ(stopRequest, NoStop) << line;
    }
}

TEST_F(CheckInputTest, MultiPvChangeTakesAnyIntegerAndNothingElse) {
    struct Case {
        const char* line;
        int32_t multiPv;
    } cases[] = {
        {"setoption name MultiPV value 3", 3},
        // Held to the announced range.
        {"setoption name MultiPV value 100000", RootLineCount},
        {"setoption name MultiPV value -5", 1},
        {"setoption name MultiPV value 0", 1},
        {"setoption name MultiPV value 99999999999", RootLineCount},
        {"setoption name MultiPV value abc", 7},
        {"setoption  name  MultiPV  value  4", 4},  // runs of spaces separate like one
        {"setoptio x MultiPV y 6", 6},
        {"setoption name MultiPV value", 7},     // no fifth word
        {"setoption name MultiPVx value 2", 7},  // not exactly the name
        {"setoption name multipv value 2", 2},   // names in any case
        {"setoption name Hash value 2", 7},
        {"setoption", 7},
    };
    for (SearchState state : {Thinking, Analyzing}) {
        for (const Case& c : cases) {
            multiPV = 7;  // what the lines that change nothing leave
            CheckLine(state, c.line);
            EXPECT_EQ(multiPV, c.multiPv) << c.line;
        }
    }
    multiPV = 7;
    CheckLine(EpdTesting, "setoption name MultiPV value 3");
    EXPECT_EQ(multiPV, 7);
}

TEST_F(CheckInputTest, NothingIsReadOutsideASearchOrAfterAStop) {
    EXPECT_EQ(CheckLine(NotSearching, "isready"), "");
    stopRequest = StopMove;
    EXPECT_EQ(CheckLine(Thinking, "isready"), "");  // left for the command loop
    // The line is still waiting.
    stopRequest = NoStop;
    // Both earlier lines are in the pipe by now. This call takes the first, and the second goes
    // away with the pipe.
    testing::internal::CaptureStdout();
    CheckInput();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "readyok\n");
}

TEST_F(CheckInputTest, QuitAndTheEndOfInputStopTheSearchForTheLoopToEnd) {
    for (SearchState state : {Thinking, Analyzing, EpdTesting}) {
        stopRequest = NoStop;
        CheckLine(state, "quit");
        EXPECT_EQ(stopRequest, StopQuit) << state;
    }
    stopRequest = NoStop;
    searchState = Thinking;
    close(writeEnd);
    writeEnd = dup(2);  // keeps TearDown's close harmless
    CheckInput();
    EXPECT_EQ(stopRequest, StopQuit);
}

TEST_F(CheckInputTest, OneLinePerCallInOrder) {
    searchState = Thinking;
    Send("isready\nisready\n");
    testing::internal::CaptureStdout();
    CheckInput();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "readyok\n");
    testing::internal::CaptureStdout();
    CheckInput();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "readyok\n");
    testing::internal::CaptureStdout();
    // The write end is still open, so a read that waited for input would hang here.
    CheckInput();  // nothing waiting
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(CheckInputTest, LongAndBinaryLinesAreDropped) {
    std::string huge = "setoption name MultiPV value " + std::string(10000, '9');
    multiPV = 2;
    searchState = Analyzing;
    Send(huge + "\n");
    // A line longer than the buffer arrives in pieces, each dropped or served on its own.
    testing::internal::CaptureStdout();
    for (int i = 0; i < 4; ++i) CheckInput();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(multiPV, RootLineCount);
    std::string binary("a\0b\x01\xff", 5);
    EXPECT_EQ(CheckLine(Analyzing, binary), "");
    EXPECT_EQ(stopRequest, NoStop);
}

TEST_F(CheckInputTest, XboardPonderingTakesTheExpectedMoveTheClockAndNothingElse) {
    ProtocolMode savedMode = protocolMode;
    protocolMode = Xboard;
    expectedReply = ParseMove("e2e4", gamePosition);
    SetLimits(0, 0, 0, 0, 0);
    StartSearchClock();
    CheckLine(Pondering, "time 6000");  // the clock before the move: no stop
    EXPECT_EQ(stopRequest, NoStop);
    // xboard sends the clock in hundredths of a second, so 6000 becomes 60000 ms.
    EXPECT_EQ(searchLimits.timeBudget, 60000);
    EXPECT_EQ(CheckLine(Pondering, "ping 7"), "pong 7\n");
    CheckLine(Pondering, "otim 5000");
    EXPECT_EQ(stopRequest, NoStop);
    CheckLine(Pondering, "e4");  // the expected move, in SAN: the search goes on as the move
    EXPECT_EQ(searchState, Thinking);
    EXPECT_EQ(stopRequest, NoStop);
    EXPECT_TRUE(pendingCommands.empty());

    // Lines that end pondering are queued unchanged, so the command loop still gets to carry them
    // out. "d2d4" is legal but not the expected reply, so it belongs here.
    for (const char* line : {"d2d4", "force", "new", "easy"}) {
        stopRequest = NoStop;
        pendingCommands.clear();
        CheckLine(Pondering, line);
        EXPECT_EQ(stopRequest, StopAbort) << line;
        EXPECT_EQ(pendingCommands, std::deque<std::string>{line}) << line;
    }
    stopRequest = NoStop;
    CheckLine(Pondering, "quit");
    EXPECT_EQ(stopRequest, StopQuit);
    // TearDown does not restore these two globals, so the test does it itself.
    expectedReply = 0;
    protocolMode = savedMode;
}

TEST_F(CheckInputTest, UciPonderhitEndsOnlyAPonderingSearch) {
    ProtocolMode savedMode = protocolMode;
    protocolMode = Uci;
    SetLimits(60000, 0, 0, 3000, 1500);
    StartSearchClock();
    CheckLine(Pondering, "ponderhit");
    EXPECT_EQ(searchState, Thinking);
    EXPECT_EQ(stopRequest, NoStop);
    // The limits count from the hit on (the clock had hardly moved).
    EXPECT_GE(searchLimits.hardMs, 3000);
    // The 500 ms of slack allows for the time between starting the clock and the hit.
    EXPECT_LT(searchLimits.hardMs, 3500);
    int32_t hard = searchLimits.hardMs;
    // Once the search counts as thinking, another hit must not extend the limits again.
    CheckLine(Thinking, "ponderhit");
    EXPECT_EQ(searchLimits.hardMs, hard);
    protocolMode = savedMode;
}
