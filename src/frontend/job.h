// The long jobs of the command loop (a game move, pondering, analysis, the EPD runner,
// perft, the bench, the mirror test, the book import), each run on a worker thread of its own while
// the loop goes on reading. Until the job closes its input, every line read goes through the rules
// of its kind (jobrules.h); after that the lines wait for the loop. A job writes nothing of the
// session: it works on copies and returns what the session is to take from it, which the loop
// applies as it collects the job.
#pragma once

#include <functional>

#include "board/position.h"
#include "frontend/input.h"
#include "frontend/session.h"
#include "search/searchrequest.h"
#include "search/sharedsearch.h"

// A pondering job becomes a game move at the ponder hit. The search jobs begin a search of
// their kind as they start (searchState): a game move Thinking, pondering Pondering, an
// analysis Analyzing, the EPD runner EpdTesting.
enum class JobKind {
    None,
    GameMove,
    Ponder,
    Analysis,
    EpdTest,
    Perft,
    Bench,
    MirrorTest,
    BookImport
};

// What a job leaves the session.
struct JobOutcome {
    // Made in the game, in order: a pondering job's expected reply, then the engine's move.
    MoveLine played;
    // The reply the engine's line expects to its move, when it played one.
    Move hint = 0;
    // The limits a game move ended with hold for the next moves.
    bool keepsLimits = false;
    SearchLimits limits = {0, 0, 0, 0, 0, 0};
};

// The loop's side. Starts work on the worker: a new stop request, for a search job its
// search begun with the search clock started. Its rules are those of its kind under the
// protocol in force now.
void StartJob(JobKind kind, std::function<JobOutcome()> work);
// What runs (None when nothing does), and under which protocol.
JobKind RunningJob();
ProtocolMode RunningJobProtocol();
// A pondering job has had its ponder hit: it takes lines as a game move does.
void MakeJobGameMove();
// Readable while a finished job waits to be collected.
int JobFinishedFd();
// True when the job has ended and waits to be collected.
bool JobFinished();
// Waits for the running job to end and collects it: the session takes its outcome, the lines
// it held go back in front of the input, and what it asked the loop to do next runs.
void AwaitJobEnd();
// True while the job takes lines: it has not closed its input and has not been stopped.
// Rules are applied under the lock this takes, so a job that closes its input sees their
// effects in full or not at all.
bool JobTakesLines(const std::function<void()>& applyRules);
// Asks the job to stop in the given way; it takes no more lines.
void StopJob(StopRequest request);
// Keeps a line for the loop to run once the job has ended (before the lines read after it).
// A line that starts work of its own holds back the lines read after it too: they are meant
// for that work, so none of them reaches this job's rules.
void HoldForLoop(const InputLine& line, bool holdsLaterLines = false);
// True once a held line holds back the lines after it.
bool JobHoldsLaterLines();
// The position the "board" command shows while the job runs.
Position JobBoard();

// The job's side. No more lines reach its rules; returns the stop request in force then.
StopRequest CloseJobInput();
// Waits until done() is true; done is tested whenever a line has been served or the job
// stopped.
void AwaitLineEffect(const std::function<bool()>& done);
// Sets the position "board" shows.
void ShowOnJobBoard(const Position& pos);
// Asks the loop to run next once the job has ended, before any line.
void ThenOnLoop(std::function<void()> next);
