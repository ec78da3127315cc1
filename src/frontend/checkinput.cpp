#include "frontend/checkinput.h"

#include <cstring>

#include "board/san.h"
#include "book/book.h"
#include "frontend/boardtext.h"
#include "frontend/commandloop.h"
#include "frontend/input.h"
#include "frontend/options.h"
#include "frontend/output.h"
#include "frontend/play.h"
#include "frontend/searchreport.h"
#include "frontend/timecontrol.h"
#include "frontend/uci.h"
#include "frontend/xboard.h"
#include "search/searchstate.h"

namespace {

enum class Action {
    Quit,
    ReadyOk,
    StopMove,
    StopAbort,
    MultiPv,
    Board,
    UndoAndAnalyze,
    PonderHit,
    Status,
    XboardOption,
    XboardOptionAndAnalyze,
    Ping,
    AfterTheMove,
    AnalyzeAgain,
    BookMoves,
    Hint
};

// The keyword may be shortened to minLength letters; the first match in a table wins, so the order
// of rules matters.
struct InputRule {
    const char* keyword;
    int minLength;
    Action action;
};

const InputRule ThinkingRules[] = {
    {"quit", 1, Action::Quit},
    {"isready", 7, Action::ReadyOk},
    {"?", 1, Action::StopMove},
    {"stop", 4, Action::StopMove},
    {"new", 3, Action::StopAbort},
    {"result", 6, Action::StopAbort},
    {"setoption", 8, Action::MultiPv},
    {"ponderhit", 9, Action::PonderHit},
    {"option", 6, Action::XboardOption},
    // Answered once the move is made: everything before it has been carried out then.
    {"ping", 4, Action::AfterTheMove},
};

// A move typed during analysis is tested before these.
const InputRule AnalyzingRules[] = {
    {"board", 1, Action::Board},
    {"quit", 1, Action::Quit},
    {"isready", 7, Action::ReadyOk},
    {"exit", 2, Action::StopAbort},
    {"stop", 2, Action::StopAbort},
    {"new", 3, Action::StopAbort},
    {"setoption", 8, Action::MultiPv},
    {"undo", 4, Action::UndoAndAnalyze},
    {"remove", 6, Action::UndoAndAnalyze},
    {".", 1, Action::Status},
    {"option", 6, Action::XboardOptionAndAnalyze},
    {"ping", 4, Action::Ping},
    {"setboard", 8, Action::AnalyzeAgain},
    {"bk", 2, Action::BookMoves},
    {"hint", 4, Action::Hint},
};

const InputRule EpdTestingRules[] = {
    {"board", 1, Action::Board},
    {"quit", 1, Action::Quit},
    {"exit", 2, Action::StopAbort},
    {"new", 3, Action::StopAbort},
};

void Act(Action action, const char* line) {
    switch (action) {
        case Action::Quit:
            stopRequest = StopQuit;
            break;
        case Action::ReadyOk:
            Output("readyok\n");
            break;
        case Action::StopMove:
            stopRequest = StopMove;
            break;
        case Action::StopAbort:
            stopRequest = StopAbort;
            break;
        case Action::MultiPv:
            SetOptionLine(line, /*duringSearch*/ true);
            break;
        case Action::Board:
            PrintBoard(gamePosition);
            break;
        case Action::PonderHit:
            if (searchState == Pondering) PonderHit();
            break;
        case Action::Status:
            PrintSearchStatus();
            break;
        case Action::UndoAndAnalyze:
            stopRequest = StopAbort;
            pendingCommands.push_back("undo");
            pendingCommands.push_back("analyze");
            break;
        case Action::Ping:
            PingCommand(line);
            break;
        case Action::AfterTheMove:
            pendingCommands.push_back(line);
            break;
        case Action::AnalyzeAgain:
            stopRequest = StopAbort;
            pendingCommands.push_back(line);
            pendingCommands.push_back("analyze");
            break;
        case Action::BookMoves:
            ShowBookMoves();
            break;
        case Action::Hint:
            HintCommand(line);
            break;
        // An option the search cannot take now is set once it ends: after the move, or, in
        // analysis, before it starts again.
        case Action::XboardOption:
            if (!SetXboardOption(line, /*duringSearch*/ true)) pendingCommands.push_back(line);
            break;
        case Action::XboardOptionAndAnalyze:
            if (!SetXboardOption(line, /*duringSearch*/ true)) {
                stopRequest = StopAbort;
                pendingCommands.push_back(line);
                pendingCommands.push_back("analyze");
            }
            break;
    }
}

template <size_t N>
void ApplyRules(const InputRule (&rules)[N], const char* line) {
    for (const InputRule& rule : rules) {
        if (MatchesCommand(line, rule.keyword, rule.minLength)) {
            Act(rule.action, line);
            return;
        }
    }
}

// xboard sends the opponent's move bare: the expected one makes the pondering search the
// game move; the clock is taken in; anything else ends the search and goes to the loop.
void ServePonderingLine(const char* line) {
    Move move = ParseMove(line, gamePosition);
    // ParseMove gives 0 for a line that is no move; without the first test such a line would match
    // an expectedReply of 0.
    if (move != 0 && move == expectedReply) {
        PonderHit();
    } else if (MatchesCommand(line, "time", 2)) {
        TimeCommand(line);
    } else if (MatchesCommand(line, "otim", 4)) {
    } else if (MatchesCommand(line, "ping", 4)) {
        PingCommand(line);
    } else if (MatchesCommand(line, "quit", 1)) {
        stopRequest = StopQuit;
    } else {
        stopRequest = StopAbort;
        // The whole line is kept, so that a different move, for example, is played by the loop as
        // if it had just been typed.
        pendingCommands.push_back(line);
    }
}

}  // namespace

void CheckInput() {
    // Once the search has been asked to stop, later lines (a UCI "position" and "go" after
    // "stop") are left for the command loop.
    if (stopRequest != NoStop || !InputAvailable()) return;
    char line[LineBufferSize];
    // The end of input during a search ends the engine as "quit" would.
    if (!ReadInputLine(line)) {
        // ExecuteLine sees this value once the running command returns, and exits there.
        stopRequest = StopQuit;
        return;
    }
    switch (searchState) {
        case Thinking:
            ApplyRules(ThinkingRules, line);
            break;
        case Analyzing:
            if (ParseMove(line, gamePosition) != 0) {
                stopRequest = StopAbort;
                // Force mode keeps Dispatch from answering the move with a search of its own
                // before the analysis resumes.
                pendingCommands.push_back("force");
                pendingCommands.push_back(line);
                pendingCommands.push_back("analyze");
            } else {
                ApplyRules(AnalyzingRules, line);
            }
            break;
        case EpdTesting:
            ApplyRules(EpdTestingRules, line);
            break;
        case Pondering:
            // A UCI interface announces the expected move with "ponderhit" instead of sending the
            // move bare, so the thinking rules fit.
            if (protocolMode == Uci) {
                ApplyRules(ThinkingRules, line);
            } else {
                ServePonderingLine(line);
            }
            break;
        default:
            break;
    }
}
