#include "frontend/jobrules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>

#include "board/position.h"
#include "board/san.h"
#include "frontend/input.h"
#include "frontend/job.h"
#include "frontend/options.h"
#include "frontend/output.h"
#include "frontend/play.h"
#include "frontend/session.h"
#include "frontend/words.h"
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
    ProtocolMode mode;
    const char* effects;
};

// clang-format off
const JobCase Jobs[] = {
    // One effect letter per entry of Lines, in its order.
    {"game move",        JobKind::GameMove,   Xboard,  "RHMMHNAODDHHHHHHHHHHHHOHHHH"},
    {"UCI game move",    JobKind::GameMove,   Uci,     "RHMMHNAODDHHHHHHHHHHHHOHHHH"},
    {"UCI pondering",    JobKind::Ponder,     Uci,     "RHMMHNAODhHHHHHHHHHHHHOHHHH"},
    {"xboard pondering", JobKind::Ponder,     Xboard,  "RPNNNNNNNNCDhNNNNNNNNNNNNNN"},
    {"analysis",         JobKind::Analysis,   Xboard,  "RPDAANDODDDDrruuSBAADDOxxKK"},
    {"EPD runner",       JobKind::EpdTest,    Console, "RHHHHNHHHHHHHHHHHBAAHHHHHHH"},
    {"perft",            JobKind::Perft,      Console, "RHHAHHHHHHHHHHHHHHAAHHHHHHH"},
    {"bench",            JobKind::Bench,      Console, "RHHHHHHHHHHHHHHHHHHHHHHHHHH"},
    {"mirror test",      JobKind::MirrorTest, Console, "RHHHHHHHHHHHHHHHHHHHHHHHHHH"},
};
// clang-format on

struct Effect {
    std::string printed;
    StopRequest stop;
    std::deque<std::string> held;
    SearchState state;
    JobKind kindAfter;  // of the job once the line was served
    int32_t multiPv, timeBudget;
    uint64_t tableEntries;
    // What ran once the job had ended, before any line: a new analysis, of the game then.
    bool analysedAgain;
    bool force;
    std::string fen;
    int moves;
};

JobOutcome AwaitStop() {
    AwaitLineEffect([] { return sharedSearch.stop != NoStop; });
    return JobOutcome();
}

// Serves the line to a job of the case's kind that waits for its stop, then ends the job.
Effect Serve(const JobCase& job, const char* text) {
    ResetSession(session);
    session.protocol = job.mode;
    if (job.kind == JobKind::Ponder) session.expectedReply = ParseMove("e2e4", session.game);
    uint64_t entries = hashSize;
    StartJob(job.kind, AwaitStop);
    InputLine line = {text, true, true};
    HighlightAtTerminal(false);  // no highlight codes in the board
    testing::internal::CaptureStdout();
    EXPECT_TRUE(ServeDuringJob(&line));
    Effect effect;
    effect.printed = testing::internal::GetCapturedStdout();
    effect.stop = sharedSearch.stop;
    effect.state = searchState;
    effect.kindAfter = RunningJob();
    effect.multiPv = session.settings.multiPv;
    effect.tableEntries = hashSize;
    effect.timeBudget = session.nextMove.timeBudget;
    StopJob(StopAbort);
    testing::internal::CaptureStdout();
    AwaitJobEnd();
    effect.analysedAgain = RunningJob() == JobKind::Analysis;
    StopJob(StopAbort);
    AwaitJobEnd();
    testing::internal::GetCapturedStdout();
    char fen[FenBufferSize];
    effect.fen = GetFen(session.game, fen);
    effect.force = session.force;
    effect.moves = session.game.undoCount;
    while (InputLineWaiting()) effect.held.push_back(TakeInputLine().text);
    if (hashSize != entries) ResizeHashEntries(entries);
    searchState = NotSearching;
    ResetSession(session);
    HighlightAtTerminal(true);
    return effect;
}

}  // namespace

TEST(JobRules, EveryKindOfJobByEveryKindOfLine) {
    // The analyses started again search with a table.
    ResizeHash(1);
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
            // r: "force", the move, "analyze"; u: "undo", "analyze"; x: the line, "analyze".
            EXPECT_EQ(effect.analysedAgain, strchr("rux", code) != nullptr) << where;
            EXPECT_EQ(effect.force, code == 'r') << where;
            EXPECT_EQ(effect.moves, code == 'r' ? 1 : 0) << where;
            bool setUp = code == 'x' && MatchesCommand(line, "setboard", 8);
            const char* fen = setUp ? "8/8/8/4k3/8/8/4P3/4K3 w - -"
                                    : "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";
            if (code != 'r') {
                EXPECT_EQ(effect.fen, fen) << where;
            }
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
            EXPECT_EQ(effect.state == Thinking && job.kind == JobKind::Ponder, code == 'h')
                << where;
            EXPECT_EQ(effect.kindAfter, code == 'h' ? JobKind::GameMove : job.kind) << where;
        }
    }
}

TEST(JobRules, AStoppedJobTakesNoMoreLines) {
    for (const char* stop : {"stop", "?"}) {
        StartJob(JobKind::GameMove, AwaitStop);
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
    StartJob(JobKind::GameMove, [] {
        CloseJobInput();
        return AwaitStop();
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
