#include "frontend/jobrules.h"

#include <functional>
#include <iterator>
#include <string>

#include "board/san.h"
#include "frontend/boardtext.h"
#include "frontend/bookcommands.h"
#include "frontend/job.h"
#include "frontend/options.h"
#include "frontend/output.h"
#include "frontend/play.h"
#include "frontend/searchreport.h"
#include "frontend/session.h"
#include "frontend/words.h"
#include "frontend/xboard.h"
#include "search/searchrequest.h"
#include "search/sharedsearch.h"

namespace {

enum class Action {
    Ready,          // "readyok"
    Pong,           // xboard's answer to "ping N"
    Board,          // the job's position
    Status,         // xboard's analysis status line
    Stop,           // end the job and keep its result (play the move)
    Abort,          // end the job and drop its result
    AbortThenRun,   // that, then run the line
    Quit,           // end the job, then the program
    PonderHit,      // the expected move was played: a pondering search becomes the game move
    HitIfExpected,  // a move: the ponder hit when it is the expected one, else AbortThenRun
    Reanalyze,      // a move during analysis: play it and analyse the new position
    UndoAndReanalyze,
    // "setoption" or "option": set now when the option may change during a search, else
    // dropped (as UCI has it), held for after the move (xboard), or set by restarting the
    // analysis with it
    SetOptionOrDrop,
    SetOptionOrHold,
    SetOptionOrReanalyze,
    SetupAndReanalyze,  // a new position ("setboard") to analyse
    BookMoves,
    Hint,
    Clock,  // xboard's "time": the clock for the move being pondered on
    Hold,   // run after the job
    Drop,
    NotParsed,  // for moves: not looked for, the line goes through the table
};

struct LineRule {
    const char* keyword;
    int minLength;  // the shortest abbreviation taken
    Action action;
};

struct JobRules {
    Action move;  // a legal move of the game position, tested first
    const LineRule* lines;
    size_t lineCount;
    Action otherwise;
    Action endOfInput;  // Quit, or Hold: the job ends first
};

// A game move, and UCI pondering. "new" also starts the new game; "ping" is answered after
// the move, as xboard wants.
const LineRule ThinkingLines[] = {
    {"quit", 1, Action::Quit},
    {"isready", 7, Action::Ready},
    {"?", 1, Action::Stop},
    {"stop", 4, Action::Stop},
    {"new", 3, Action::AbortThenRun},
    {"result", 6, Action::Abort},
    {"setoption", 8, Action::SetOptionOrDrop},
    {"ponderhit", 9, Action::PonderHit},
    {"option", 6, Action::SetOptionOrHold},
};
const JobRules ThinkingRules = {Action::NotParsed, ThinkingLines, std::size(ThinkingLines),
                                Action::Hold, Action::Quit};

// xboard sends the opponent's move bare, after "time" and "otim".
const LineRule XboardPonderingLines[] = {
    {"time", 2, Action::Clock},    {"otim", 4, Action::Drop}, {"ping", 4, Action::Pong},
    {"isready", 7, Action::Ready}, {"quit", 1, Action::Quit},
};
const JobRules XboardPonderingRules = {Action::HitIfExpected, XboardPonderingLines,
                                       std::size(XboardPonderingLines), Action::AbortThenRun,
                                       Action::Quit};

const LineRule AnalyzingLines[] = {
    {"board", 1, Action::Board},
    {"quit", 1, Action::Quit},
    {"isready", 7, Action::Ready},
    {"ping", 4, Action::Pong},
    {"exit", 2, Action::Abort},
    {"stop", 2, Action::Abort},
    {"new", 3, Action::AbortThenRun},
    {"setoption", 8, Action::SetOptionOrDrop},
    {"undo", 4, Action::UndoAndReanalyze},
    {"remove", 6, Action::UndoAndReanalyze},
    {".", 1, Action::Status},
    {"option", 6, Action::SetOptionOrReanalyze},
    {"setboard", 8, Action::SetupAndReanalyze},
    {"bk", 2, Action::BookMoves},
    {"hint", 4, Action::Hint},
};
const JobRules AnalyzingRules = {Action::Reanalyze, AnalyzingLines, std::size(AnalyzingLines),
                                 Action::Drop, Action::Quit};

const LineRule EpdTestingLines[] = {
    {"board", 1, Action::Board}, {"quit", 1, Action::Quit},        {"isready", 7, Action::Ready},
    {"exit", 2, Action::Abort},  {"new", 3, Action::AbortThenRun},
};
const JobRules EpdTestingRules = {Action::NotParsed, EpdTestingLines, std::size(EpdTestingLines),
                                  Action::Hold, Action::Quit};

const LineRule PerftLines[] = {
    {"quit", 1, Action::Quit},
    {"isready", 7, Action::Ready},
    {"exit", 2, Action::Abort},
    {"stop", 4, Action::Abort},
};
const JobRules PerftRules = {Action::NotParsed, PerftLines, std::size(PerftLines), Action::Hold,
                             Action::Quit};

// The bench and the mirror test: batch jobs run from a pipe ("printf 'bench\nquit\n' | talun")
// end before the lines after them, "quit" and the end of input included.
const LineRule BusyLines[] = {{"isready", 7, Action::Ready}};
const JobRules BusyRules = {Action::NotParsed, BusyLines, std::size(BusyLines), Action::Hold,
                            Action::Hold};

// The rules of the running job's kind, under the protocol it started in.
const JobRules& RulesInForce() {
    switch (RunningJob()) {
        case JobKind::Perft:
            return PerftRules;
        case JobKind::Bench:
        case JobKind::MirrorTest:
            return BusyRules;
        case JobKind::Analysis:
            return AnalyzingRules;
        case JobKind::EpdTest:
            return EpdTestingRules;
        case JobKind::Ponder:
            return RunningJobProtocol() == Uci ? ThinkingRules : XboardPonderingRules;
        default:
            return ThinkingRules;
    }
}

// The expected move was played: the pondering search goes on as the game move.
void TakePonderHit() {
    PonderHit(session.nextMove);
    MakeJobGameMove();
}

// Once the analysis has ended: what the line asks, then a new analysis of the position.
void ThenAnalyseAgain(std::function<void()> change) {
    StopJob(StopAbort);
    ThenOnLoop([change = std::move(change)] {
        change();
        StartAnalysis();
    });
}

Action ActionFor(const JobRules& rules, const char* line) {
    if (rules.move != Action::NotParsed && ParseMove(line, session.game) != 0) return rules.move;
    for (size_t i = 0; i < rules.lineCount; ++i) {
        const LineRule& rule = rules.lines[i];
        if (MatchesCommand(line, rule.keyword, rule.minLength)) return rule.action;
    }
    return rules.otherwise;
}

// Returns the action taken.
Action Act(Action action, const InputLine& input) {
    const char* line = input.text.c_str();
    switch (action) {
        case Action::Ready:
            Output("readyok\n");
            break;
        case Action::Pong:
            PingCommand(line);
            break;
        case Action::Board:
            PrintBoard(JobBoard());
            break;
        case Action::Status:
            PrintSearchStatus();
            break;
        case Action::Stop:
            StopJob(StopMove);
            break;
        case Action::Abort:
            StopJob(StopAbort);
            break;
        case Action::AbortThenRun:
            StopJob(StopAbort);
            HoldForLoop(input);
            break;
        case Action::Quit:
            StopJob(StopQuit);
            break;
        case Action::PonderHit:
            if (RunningJob() == JobKind::Ponder) TakePonderHit();
            break;
        case Action::HitIfExpected:
            if (ParseMove(line, session.game) == session.expectedReply) {
                TakePonderHit();
            } else {
                return Act(Action::AbortThenRun, input);
            }
            break;
        case Action::Reanalyze:
            ThenAnalyseAgain([text = input.text] {
                session.force = true;
                PlayEnteredMove(text.c_str(), ParseMove(text.c_str(), session.game));
            });
            break;
        case Action::UndoAndReanalyze:
            ThenAnalyseAgain([] { UndoCommand("undo"); });
            break;
        case Action::SetOptionOrDrop:
            SetOptionLine(line, /*duringSearch*/ true);
            break;
        case Action::SetOptionOrHold:
            if (!SetOptionLine(line, /*duringSearch*/ true)) HoldForLoop(input);
            break;
        case Action::SetOptionOrReanalyze:
            if (SetOptionLine(line, /*duringSearch*/ true)) break;
            ThenAnalyseAgain([text = input.text] { SetOptionCommand(text.c_str()); });
            break;
        case Action::SetupAndReanalyze:
            ThenAnalyseAgain([text = input.text] { SetboardCommand(text.c_str()); });
            break;
        case Action::BookMoves:
            ShowBookMoves();
            break;
        case Action::Hint:
            HintCommand(line);
            break;
        case Action::Clock:
            TimeCommand(line);
            break;
        case Action::Hold:
            HoldForLoop(input);
            break;
        case Action::Drop:
        case Action::NotParsed:
            break;
    }
    return action;
}

}  // namespace

bool ServeDuringJob(const InputLine* line) {
    Action taken = Action::Drop;
    auto apply = [&] {
        const JobRules& rules = RulesInForce();
        if (line) {
            taken = Act(ActionFor(rules, line->text.c_str()), *line);
        } else if (rules.endOfInput == Action::Quit) {
            taken = Act(Action::Quit, InputLine());
        }
    };
    if (!JobTakesLines(apply)) return false;
    if (taken == Action::Quit) {
        AwaitJobEnd();
        EndProgram();
    }
    return true;
}
