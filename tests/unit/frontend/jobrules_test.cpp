#include "frontend/jobrules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>

#include "board/position.h"
#include "board/san.h"
#include "frontend/commandloop.h"
#include "frontend/input.h"
#include "frontend/job.h"
#include "frontend/options.h"
#include "frontend/output.h"
#include "frontend/play.h"
#include "frontend/timecontrol.h"
#include "search/searchstate.h"
#include "search/sharedsearch.h"
#include "search/tt.h"

namespace {

// The lines of every kind the table is tried with, in the order of the effect columns below.
const char* const Lines[] = {
    "isready",
    "ping 3",
    "?",
    "stop",
    "st 5",
    "new",
    "result 1-0",
    "setoption name MultiPV value 3",
    "setoption name Hash value 2",
    "ponderhit",
    "time 500",
    "otim 500",
    "e2e4",
    "d2d4",
    "undo",
    "remove",
    ".",
    "board",
    "exit",
    "exi",
    "e",
    "fen",
    "option MultiPV=3",
    "option Hash=2",
    "setboard 8/8/8/4k3/8/8/4P3/4K3 w - - 0 1",
    "bk",
    "hint",
};
constexpr size_t LineCount = sizeof Lines / sizeof Lines[0];

// One letter per line: R readyok, P pong, B the board, S the status line, M stop and play,
// A abort, N abort and run the line afterwards, H hold the line for afterwards, D drop it,
// O the option set, C the clock taken, h the ponder hit, r replay the move and analyse
// again, u undo and analyse again, x analyse again after the line, K answered (what is
// printed depends on the book and the last move).
struct JobCase {
    const char* name;
    JobKind kind;
    SearchState state;
    ProtocolMode mode;
    const char* effects;
};

// clang-format off
const JobCase Jobs[] = {
    // One effect letter per entry of Lines, in its order.
    {"game move",        JobKind::Search,     Thinking,     Xboard,  "RHMMHNAODDHHHHHHHHHHHHOHHHH"},
    {"UCI game move",    JobKind::Search,     Thinking,     Uci,     "RHMMHNAODDHHHHHHHHHHHHOHHHH"},
    {"UCI pondering",    JobKind::Search,     Pondering,    Uci,     "RHMMHNAODhHHHHHHHHHHHHOHHHH"},
    {"xboard pondering", JobKind::Search,     Pondering,    Xboard,  "RPNNNNNNNNCDhNNNNNNNNNNNNNN"},
    {"analysis",         JobKind::Search,     Analyzing,    Xboard,  "RPDAANDODDDDrruuSBAADDOxxKK"},
    {"EPD runner",       JobKind::Search,     EpdTesting,   Console, "RHHHHNHHHHHHHHHHHBAAHHHHHHH"},
    {"perft",            JobKind::Perft,      NotSearching, Console, "RHHAHHHHHHHHHHHHHHAAHHHHHHH"},
    {"bench",            JobKind::Bench,      NotSearching, Console, "RHHHHHHHHHHHHHHHHHHHHHHHHHH"},
    {"mirror test",      JobKind::MirrorTest, NotSearching, Console, "RHHHHHHHHHHHHHHHHHHHHHHHHHH"},
};
// clang-format on

struct Effect {
    std::string printed;
    StopRequest stop;
    std::deque<std::string> pending, held;
    SearchState state;
    int32_t multiPv, timeBudget;
    uint64_t tableEntries;
};

// Serves the line to a job of the case's kind that waits for its stop, then ends the job.
Effect Serve(const JobCase& job, const char* text) {
    protocolMode = job.mode;
    SetStartPosition(gamePosition);
    expectedReply = job.state == Pondering ? ParseMove("e2e4", gamePosition) : 0;
    pendingCommands.clear();
    multiPvSetting = 1;
    SetMoveLimits(0, 0, 0, 0, 0);
    StartJob(job.kind, job.state,
             [] { AwaitLineEffect([] { return sharedSearch.stop != NoStop; }); });
    InputLine line = {text, true, true};
    inputIsPipe = true;  // no highlight codes in the board
    testing::internal::CaptureStdout();
    EXPECT_TRUE(ServeDuringJob(&line));
    Effect effect;
    effect.printed = testing::internal::GetCapturedStdout();
    effect.stop = sharedSearch.stop;
    effect.state = searchState;
    effect.multiPv = multiPvSetting;
    effect.tableEntries = hashSize;
    effect.timeBudget = moveLimits.timeBudget;
    StopJob(StopAbort);
    AwaitJobEnd();
    effect.pending = pendingCommands;
    while (InputLineWaiting()) effect.held.push_back(TakeInputLine().text);
    pendingCommands.clear();
    expectedReply = 0;
    searchState = NotSearching;
    protocolMode = Console;
    inputIsPipe = false;
    return effect;
}

}  // namespace

TEST(JobRules, EveryKindOfJobByEveryKindOfLine) {
    uint64_t entries = hashSize;
    for (const JobCase& job : Jobs) {
        ASSERT_EQ(strlen(job.effects), LineCount) << job.name;
        for (size_t i = 0; i < LineCount; ++i) {
            const char* line = Lines[i];
            char code = job.effects[i];
            Effect effect = Serve(job, line);
            std::string where = std::string(job.name) + ": " + line;
            const std::deque<std::string> none, itself = {line};
            StopRequest stop = code == 'M' ? StopMove : strchr("ANrux", code) ? StopAbort : NoStop;
            EXPECT_EQ(effect.stop, stop) << where;
            EXPECT_EQ(effect.held, strchr("NH", code) ? itself : none) << where;
            std::deque<std::string> pending;
            if (code == 'r') pending = {"force", line, "analyze"};
            if (code == 'u') pending = {"undo", "analyze"};
            if (code == 'x') pending = {line, "analyze"};
            EXPECT_EQ(effect.pending, pending) << where;
            switch (code) {
                case 'R':
                    EXPECT_EQ(effect.printed, "readyok\n") << where;
                    break;
                case 'P':
                    EXPECT_EQ(effect.printed, "pong 3\n") << where;
                    break;
                case 'B':
                    EXPECT_NE(effect.printed.find(" r n b q k b n r\n"), std::string::npos)
                        << where;
                    break;
                case 'S':
                    EXPECT_EQ(effect.printed.rfind("stat01: ", 0), 0u) << where;
                    break;
                case 'K':
                    break;
                default:
                    EXPECT_EQ(effect.printed, "") << where;
            }
            EXPECT_EQ(effect.multiPv, code == 'O' ? 3 : 1) << where;
            // No job takes Hash: the table stays.
            EXPECT_EQ(effect.tableEntries, entries) << where;
            EXPECT_EQ(effect.timeBudget, code == 'C' ? 5000 : 0) << where;
            EXPECT_EQ(effect.state == Thinking && job.state == Pondering, code == 'h') << where;
        }
    }
}

TEST(JobRules, AStoppedJobTakesNoMoreLines) {
    for (const char* stop : {"stop", "?"}) {
        StartJob(JobKind::Search, Thinking,
                 [] { AwaitLineEffect([] { return sharedSearch.stop != NoStop; }); });
        InputLine line = {stop, true, true}, later = {"isready", true, true};
        EXPECT_TRUE(ServeDuringJob(&line));
        testing::internal::CaptureStdout();
        EXPECT_FALSE(ServeDuringJob(&later)) << stop;  // it waits for the loop
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        AwaitJobEnd();
        searchState = NotSearching;
    }
}

TEST(JobRules, AJobThatClosedItsInputTakesNoMoreLines) {
    StartJob(JobKind::Search, Thinking, [] {
        CloseJobInput();
        AwaitLineEffect([] { return sharedSearch.stop != NoStop; });
    });
    InputLine line = {"isready", true, true};
    // Until the job has closed its input the line may still reach it.
    testing::internal::CaptureStdout();
    while (ServeDuringJob(&line)) {
    }
    testing::internal::GetCapturedStdout();
    StopJob(StopMove);
    AwaitJobEnd();
    searchState = NotSearching;
}
