// The long jobs of the command loop (a game move, pondering, analysis, the EPD runner,
// perft, the bench, the mirror test), each run on a worker thread of its own while the
// loop goes on reading. Until the job closes its input, every line read goes through the
// rules of its kind (jobrules.h); after that the lines wait for the loop.
#pragma once

#include <functional>

#include "board/position.h"
#include "frontend/input.h"
#include "search/searchstate.h"
#include "search/sharedsearch.h"

// The kind of search a Search job runs is searchState's.
enum class JobKind { None, Search, Perft, Bench, MirrorTest };

// The loop's side. Starts work on the worker: a new stop request, and for a Search job the
// search state given, with the search clock started.
void StartJob(JobKind kind, SearchState state, std::function<void()> work);
// What runs (None when nothing does).
JobKind RunningJob();
// Readable while a finished job waits to be collected.
int JobFinishedFd();
// True when the job has ended and waits to be collected.
bool JobFinished();
// Waits for the running job to end and collects it: the lines it held go back in front of
// the input, and what it asked the loop to do next runs.
void AwaitJobEnd();
// True while the job takes lines: it has not closed its input and has not been stopped.
// Rules are applied under the lock this takes, so a job that closes its input sees their
// effects in full or not at all.
bool JobTakesLines(const std::function<void()>& applyRules);
// Asks the job to stop in the given way; it takes no more lines.
void StopJob(StopRequest request);
// Keeps a line for the loop to run once the job has ended (before the lines read after it).
void HoldForLoop(const InputLine& line);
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
