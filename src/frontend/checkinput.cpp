#include "frontend/checkinput.h"

#include <cstdlib>
#include <cstring>

#include "board/san.h"
#include "frontend/commandloop.h"
#include "frontend/input.h"
#include "frontend/options.h"
#include "frontend/output.h"
#include "frontend/uci.h"
#include "search/searchstate.h"

namespace {

enum class Action { Quit, ReadyOk, StopMove, StopAbort, MultiPv, Board, UndoAndAnalyze };

struct InputRule {
    const char* keyword;
    int minLength;
    Action action;
};

const InputRule ThinkingRules[] = {
    {"quit", 1, Action::Quit},         {"isready", 7, Action::ReadyOk},
    {"?", 1, Action::StopMove},        {"stop", 4, Action::StopMove},
    {"new", 3, Action::StopAbort},     {"result", 6, Action::StopAbort},
    {"setoption", 8, Action::MultiPv},
};

// A move typed during analysis is tested before these.
const InputRule AnalyzingRules[] = {
    {"board", 1, Action::Board},           {"quit", 1, Action::Quit},
    {"isready", 7, Action::ReadyOk},       {"exit", 2, Action::StopAbort},
    {"stop", 2, Action::StopAbort},        {"new", 3, Action::StopAbort},
    {"setoption", 8, Action::MultiPv},     {"undo", 4, Action::UndoAndAnalyze},
    {"remove", 6, Action::UndoAndAnalyze},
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
            exit(0);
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
        case Action::UndoAndAnalyze:
            stopRequest = StopAbort;
            pendingCommands.push_back("undo");
            pendingCommands.push_back("analyze");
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

}  // namespace

void CheckInput() {
    // Once the search has been asked to stop, later lines (a UCI "position" and "go" after
    // "stop") are left for the command loop.
    if (bestLine.empty() || stopRequest != NoStop || !InputAvailable()) return;
    char line[LineBufferSize];
    // The end of input during a search ends the engine as "quit" would.
    if (!ReadInputLine(line)) exit(0);
    switch (searchState) {
        case Thinking:
            ApplyRules(ThinkingRules, line);
            break;
        case Analyzing:
            if (ParseMove(line, gamePosition) != 0) {
                stopRequest = StopAbort;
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
        default:
            break;
    }
}
