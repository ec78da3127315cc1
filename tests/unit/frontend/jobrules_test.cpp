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
    "go",
    "force",
    "edit",
};
constexpr size_t LineCount = sizeof Lines / sizeof Lines[0];

// One letter per line: R readyok, P pong, B the board, S the status line, M stop and play,
// A abort, N abort and run the line afterwards, H hold the line for afterwards, W hold it
// and the lines after it too (it starts work they are meant for), E that and stop as M does
// (the search would only end by a line that now waits), D drop it,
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
    {"game move",        JobKind::GameMove,   Xboard,  "RHMMHNAOHDHHWWNNHHHHHHOHNHHWNN"},
    {"UCI game move",    JobKind::GameMove,   Uci,     "RHMMHNAOHDHHWWHHHHHHHHOHHHHWHH"},
    {"UCI pondering",    JobKind::Ponder,     Uci,     "RHMMHNAOHhHHEEHHHHHHHHOHHHHEHH"},
    {"xboard pondering", JobKind::Ponder,     Xboard,  "RPNNNNNNNNCDhNNNNNNNNNNNNNKNNN"},
    {"analysis",         JobKind::Analysis,   Xboard,  "RPDADNDOHDDDrruuSBAADDOxxKKDDD"},
    {"EPD runner",       JobKind::EpdTest,    Console, "RHHHHNHHHHHHWWHHHBAAHHHHHHHWHH"},
    {"perft",            JobKind::Perft,      Console, "RHHAHHHHHHHHWWHHHHAAHHHHHHHWHH"},
    {"bench",            JobKind::Bench,      Console, "RHHHHHHHHHHHWWHHHHHHHHHHHHHWHH"},
    {"mirror test",      JobKind::MirrorTest, Console, "RHHHHHHHHHHHWWHHHHHHHHHHHHHWHH"},
    {"book import",      JobKind::BookImport, Console, "RHHAHHHHHHHHWWHHHHAAHHHHHHHWHH"},
};
// clang-format on

struct Effect {
    std::string printed;
    StopRequest stop;
    std::deque<std::string> held;
    bool holdsLaterLines;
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
    effect.holdsLaterLines = JobHoldsLaterLines();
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
            StopRequest stop = strchr("ME", code)      ? StopMove
                               : strchr("ANrux", code) ? StopAbort
                                                       : NoStop;
            EXPECT_EQ(effect.stop, stop) << where;
            EXPECT_EQ(effect.held, strchr("NHWE", code) ? itself : none) << where;
            EXPECT_EQ(effect.holdsLaterLines, strchr("WE", code) != nullptr) << where;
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

TEST(JobRules, LinesBehindALineThatStartsWorkWaitForIt) {
    StartJob(JobKind::GameMove, AwaitStop);
    InputLine go = {"go", true, true}, later = {"isready", true, true};
    testing::internal::CaptureStdout();
    EXPECT_TRUE(ServeDuringJob(&go));
    EXPECT_FALSE(ServeDuringJob(&later));  // answered once the go has started its search
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(sharedSearch.stop, NoStop);
    StopJob(StopAbort);
    AwaitJobEnd();
    while (InputLineWaiting()) TakeInputLine();
    searchState = NotSearching;
}

// The end of input ends a job that only a line would end, as that line does; a bounded one
// runs to its end.
TEST(JobRules, TheEndOfInputEndsWhatOnlyALineWouldEnd) {
    const struct {
        const char* name;
        JobKind kind;
        ProtocolMode mode;
        bool infinite;
        SearchLimits limits;
        StopRequest stop;
    } cases[] = {
        {"timed game move", JobKind::GameMove, Xboard, false, {0, 0, 0, 2000, 2000}, NoStop},
        {"game move to a depth", JobKind::GameMove, Console, false, {0, 6, 0, 0, 0}, NoStop},
        {"game move of nodes", JobKind::GameMove, Uci, false, {0, 0, 500, 0, 0}, NoStop},
        {"game move without limits", JobKind::GameMove, Xboard, false, {0, 0, 0, 0, 0}, StopMove},
        {"go infinite", JobKind::GameMove, Uci, true, {0, 0, 0, 0, 0}, StopMove},
        {"UCI pondering", JobKind::Ponder, Uci, false, {0, 0, 0, 2000, 2000}, StopMove},
        {"xboard pondering", JobKind::Ponder, Xboard, false, {0, 0, 0, 2000, 2000}, StopAbort},
        {"analysis", JobKind::Analysis, Xboard, false, {0, 0, 0, 0, 0}, StopAbort},
        {"EPD runner", JobKind::EpdTest, Console, false, {0, 0, 0, 0, 0}, NoStop},
        {"perft", JobKind::Perft, Console, false, {0, 0, 0, 0, 0}, NoStop},
        {"bench", JobKind::Bench, Console, false, {0, 0, 0, 0, 0}, NoStop},
        {"mirror test", JobKind::MirrorTest, Console, false, {0, 0, 0, 0, 0}, NoStop},
        {"book import", JobKind::BookImport, Console, false, {0, 0, 0, 0, 0}, NoStop},
    };
    for (const auto& job : cases) {
        ResetSession(session);
        session.protocol = job.mode;
        session.go.infinite = job.infinite;
        session.nextMove = job.limits;
        StartJob(job.kind, AwaitStop);
        EXPECT_TRUE(ServeDuringJob(nullptr)) << job.name;
        EXPECT_EQ(sharedSearch.stop, job.stop) << job.name;
        StopJob(StopAbort);
        AwaitJobEnd();
        searchState = NotSearching;
    }
    ResetSession(session);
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
