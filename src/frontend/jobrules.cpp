#include "frontend/jobrules.h"

#include <cstring>
#include <functional>
#include <iterator>
#include <string>

#include "board/san.h"
#include "frontend/boardtext.h"
#include "frontend/bookcommands.h"
#include "frontend/commands.h"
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
    Ready,         // "readyok"
    Pong,          // xboard's answer to "ping N"
    Board,         // the job's position
    Status,        // xboard's analysis status line
    Stop,          // end the job and keep its result (play the move)
    Abort,         // end the job and drop its result
    AbortThenRun,  // that, then run the line
    Quit,          // end the job, then the program
    // Stop when only a line can end the job: an infinite or pondering UCI search, or a game
    // move without limits; a bounded one runs to its end.
    StopIfEndless,
    PonderHit,      // the expected move was played: a pondering search becomes the game move
    HitIfExpected,  // a move: the ponder hit when it is the expected one, else AbortThenRun
    Reanalyze,      // a move during analysis: play it and analyse the new position
    UndoAndReanalyze,
    // "setoption" or "option": set now when the option may change during a search, else
    // held for after the job, or set by restarting the analysis with it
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

// For the line whose command word selects the keyword's command in the loop's table (or,
// for a word the table lacks, such as "ponderhit", the line whose first word it is).
struct LineRule {
    const char* keyword;
    Action action;
};

struct JobRules {
    Action move;  // a legal move of the game position, tested first
    const LineRule* lines;
    size_t lineCount;
    Action otherwise;
    // The end of input: a job the interface would have to end is ended as its line would
    // end it; Drop lets the job run to its end, and the lines after it then run.
    Action endOfInput;
    // When set, a line that none of lines names goes through these rules instead (otherwise
    // is then unused).
    const JobRules* more = nullptr;
};

// A game move (xboard's and the console's take TurnEndingLines first), and UCI pondering.
// "new" also starts the new game; "ping" is answered after the move, as xboard wants.
const LineRule ThinkingLines[] = {
    {"quit", Action::Quit},
    {"isready", Action::Ready},
    {"?", Action::Stop},
    {"stop", Action::Stop},
    {"new", Action::AbortThenRun},
    {"result", Action::Abort},
    {"setoption", Action::SetOptionOrHold},
    {"ponderhit", Action::PonderHit},
    {"option", Action::SetOptionOrHold},
};
const JobRules ThinkingRules = {Action::NotParsed, ThinkingLines, std::size(ThinkingLines),
                                Action::Hold, Action::StopIfEndless};

// xboard's (and the console's) game move: the lines that take the engine's turn away end
// the think at once, without a move, and then do what they ask, as the protocol wants.
const LineRule TurnEndingLines[] = {
    {"force", Action::AbortThenRun},  {"undo", Action::AbortThenRun},
    {"remove", Action::AbortThenRun}, {"setboard", Action::AbortThenRun},
    {"edit", Action::AbortThenRun},
};
const JobRules XboardThinkingRules = {Action::NotParsed,          TurnEndingLines,
                                      std::size(TurnEndingLines), Action::Hold,
                                      Action::StopIfEndless,      &ThinkingRules};

// xboard sends the opponent's move bare, after "time" and "otim".
const LineRule XboardPonderingLines[] = {
    {"time", Action::Clock},    {"otim", Action::Drop}, {"ping", Action::Pong},
    {"isready", Action::Ready}, {"quit", Action::Quit}, {"hint", Action::Hint},
};
const JobRules XboardPonderingRules = {Action::HitIfExpected, XboardPonderingLines,
                                       std::size(XboardPonderingLines), Action::AbortThenRun,
                                       Action::Abort};

const LineRule AnalyzingLines[] = {
    {"board", Action::Board},
    {"quit", Action::Quit},
    {"isready", Action::Ready},
    {"ping", Action::Pong},
    {"exit", Action::Abort},
    {"stop", Action::Abort},
    {"new", Action::AbortThenRun},
    {"setoption", Action::SetOptionOrHold},
    {"undo", Action::UndoAndReanalyze},
    {"remove", Action::UndoAndReanalyze},
    {".", Action::Status},
    {"option", Action::SetOptionOrReanalyze},
    {"setboard", Action::SetupAndReanalyze},
    {"bk", Action::BookMoves},
    {"hint", Action::Hint},
};
const JobRules AnalyzingRules = {Action::Reanalyze, AnalyzingLines, std::size(AnalyzingLines),
                                 Action::Drop, Action::Abort};

const LineRule EpdTestingLines[] = {
    {"board", Action::Board}, {"quit", Action::Quit},        {"isready", Action::Ready},
    {"exit", Action::Abort},  {"new", Action::AbortThenRun},
};
const JobRules EpdTestingRules = {Action::NotParsed, EpdTestingLines, std::size(EpdTestingLines),
                                  Action::Hold, Action::Drop};

// Perft and the book import: "exit" or "stop" ends them (the import keeps the games read).
const LineRule StoppableLines[] = {
    {"quit", Action::Quit},
    {"isready", Action::Ready},
    {"exit", Action::Abort},
    {"stop", Action::Abort},
};
const JobRules StoppableRules = {Action::NotParsed, StoppableLines, std::size(StoppableLines),
                                 Action::Hold, Action::Drop};

// The bench and the mirror test: batch jobs run from a pipe ("printf 'bench\nquit\n' | talun")
// end before the lines after them, "quit" included.
const LineRule BusyLines[] = {{"isready", Action::Ready}};
const JobRules BusyRules = {Action::NotParsed, BusyLines, std::size(BusyLines), Action::Hold,
                            Action::Drop};

// The rules of the running job's kind, under the protocol it started in.
const JobRules& RulesInForce() {
    switch (RunningJob()) {
        case JobKind::Perft:
        case JobKind::BookImport:
            return StoppableRules;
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
            return RunningJobProtocol() == Uci ? ThinkingRules : XboardThinkingRules;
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
    const Command* command = FindCommand(line);
    for (size_t i = 0; i < rules.lineCount; ++i) {
        const LineRule& rule = rules.lines[i];
        if (command ? strcmp(command->keyword, rule.keyword) == 0 : WordIs(line, rule.keyword)) {
            return rule.action;
        }
    }
    return rules.more ? ActionFor(*rules.more, line) : rules.otherwise;
}

// True when the loop, running the line, would start work of its own: a move (which the
// engine may answer) or a command that starts a job.
bool StartsWork(const char* line) {
    if (ParseMove(line, session.game) != 0) return true;
    const Command* command = FindCommand(line);
    return command && command->startsJob;
}

// A game move that only a line would end: a UCI search that waits for "stop" (or, pondering,
// "ponderhit"), or a search with no limit at all.
bool Endless() {
    JobKind kind = RunningJob();
    if (kind != JobKind::GameMove && kind != JobKind::Ponder) return false;
    if (RunningJobProtocol() == Uci && (kind == JobKind::Ponder || session.go.infinite)) {
        return true;
    }
    const SearchLimits& limits = session.nextMove;
    return limits.depthLimit <= 0 && limits.nodeLimit == 0 && limits.hardMs <= 0;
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
        case Action::StopIfEndless:
            if (Endless()) StopJob(StopMove);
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
            if (!StartsWork(line)) {
                HoldForLoop(input);
                break;
            }
            HoldForLoop(input, /*holdsLaterLines*/ true);
            // The lines after it wait for that work, so a search that only a line would end
            // ends now, as "stop" ends it: both are answered, in order.
            if (Endless()) StopJob(StopMove);
            break;
        case Action::Drop:
        case Action::NotParsed:
            break;
    }
    return action;
}

}  // namespace

bool ServeDuringJob(const InputLine* line) {
    // The lines behind a held line that starts work wait for that work, in their order.
    if (line && JobHoldsLaterLines()) return false;
    Action taken = Action::Drop;
    auto apply = [&] {
        const JobRules& rules = RulesInForce();
        taken = line ? Act(ActionFor(rules, line->text.c_str()), *line)
                     : Act(rules.endOfInput, InputLine());
    };
    if (!JobTakesLines(apply)) return false;
    if (taken == Action::Quit) {
        AwaitJobEnd();
        EndProgram();
    }
    return true;
}
