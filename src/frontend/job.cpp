/*
 * Runs one long command at a time on a worker thread while the command loop goes on serving input.
 * StartJob fills the shared record and starts the worker; when the work returns, the worker closes
 * the job to lines and writes a byte to a pipe, which wakes the loop. The loop then calls
 * AwaitJobEnd, which joins the thread, applies the outcome to the session and returns held lines
 * to the queue. Until then the job's lock settles whether a line still reaches the job.
 */
#include "frontend/job.h"

#include <poll.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "board/makemove.h"
#include "frontend/output.h"
#include "search/searchstate.h"
#include "search/sharedsearch.h"

namespace {

struct Job {
    JobKind kind = JobKind::None;
    ProtocolMode protocol = Console;
    std::thread worker;
    // Held while a line's rules are applied, which may start others under it.
    std::recursive_mutex lock;
    // The _any variant is needed because std::condition_variable cannot wait on a recursive mutex.
    std::condition_variable_any lineServed;
    bool takesLines = false;
    std::deque<InputLine> held;
    bool holdsLaterLines = false;
    std::function<void()> then;
    JobOutcome outcome;
    Position board;
    int finished[2] = {-1, -1};  // a pipe: the worker writes one byte as it ends
};

Job job;

SearchState SearchOf(JobKind kind) {
    switch (kind) {
        case JobKind::GameMove:
            return Thinking;
        case JobKind::Ponder:
            return Pondering;
        case JobKind::Analysis:
            return Analyzing;
        case JobKind::EpdTest:
            return EpdTesting;
        // Perft, the bench and the mirror test land here, and StartJob skips the search setup for
        // them.
        default:
            return NotSearching;
    }
}

void TakeOutcome(Session& s, const JobOutcome& outcome) {
    for (Move m : outcome.played) MakeMove(s.game, m);
    if (!outcome.played.empty()) {
        s.hint = outcome.hint;
        // Taken after the moves are made, so it is the key of the position they lead to.
        s.hintKey = PositionKey(s.game);
    }
    if (outcome.keepsLimits) s.nextMove = outcome.limits;
    s.expectedReply = 0;
}

}  // namespace

// The previous job must have been joined by AwaitJobEnd: assigning to a std::thread that is still
// joinable terminates the program.
void StartJob(JobKind kind, std::function<JobOutcome()> work) {
    if (job.finished[0] < 0 && pipe(job.finished) != 0) abort();
    if (SearchOf(kind) != NotSearching) {
        BeginSearch(SearchOf(kind));
        ChangeMultiPv(session.settings.multiPv);
    }
    // Cleared before the worker exists, so a stop meant for the previous job cannot end this one.
    sharedSearch.stop = NoStop;
    job.kind = kind;
    job.protocol = session.protocol;
    job.takesLines = true;
    job.holdsLaterLines = false;
    job.board = session.game;
    job.outcome = JobOutcome();
    job.worker = std::thread([work = std::move(work)] {
        job.outcome = work();
        CloseJobInput();
        // Output goes out before the byte is written, since the byte lets the loop carry on with
        // the next lines.
        FlushOutput();
        char byte = 0;
        if (write(job.finished[1], &byte, 1) != 1) abort();
    });
}

JobKind RunningJob() {
    return job.kind;
}

ProtocolMode RunningJobProtocol() {
    return job.protocol;
}

// Only the kind changes; the worker goes on with the work it was started with.
void MakeJobGameMove() {
    job.kind = JobKind::GameMove;
}

int JobFinishedFd() {
    return job.kind == JobKind::None ? -1 : job.finished[0];
}

bool JobFinished() {
    if (job.kind == JobKind::None) return false;
    // A timeout of 0 makes this a mere look: it does not block, and the byte stays in the pipe for
    // AwaitJobEnd.
    pollfd fd = {job.finished[0], POLLIN, 0};
    return poll(&fd, 1, 0) == 1;
}

void AwaitJobEnd() {
    if (job.kind == JobKind::None) return;
    char byte;
    // The pipe is reused, so a byte left in it would make the next job look finished at its start.
    // An interrupted read is tried again.
    while (read(job.finished[0], &byte, 1) != 1) {
    }
    job.worker.join();
    job.kind = JobKind::None;
    TakeOutcome(session, job.outcome);
    PutBackInputLines(job.held);
    // Moved out and cleared before it is called, because it may start a new job with a
    // continuation of its own.
    std::function<void()> then = std::move(job.then);
    job.then = nullptr;
    if (then && sharedSearch.stop != StopQuit) then();
}

bool JobTakesLines(const std::function<void()>& applyRules) {
    // Held throughout, so the worker's CloseJobInput falls either before the line, which is then
    // refused, or after its rules have been applied in full.
    std::lock_guard<std::recursive_mutex> guard(job.lock);
    if (!job.takesLines) return false;
    applyRules();
    job.lineServed.notify_all();
    return true;
}

void StopJob(StopRequest request) {
    std::lock_guard<std::recursive_mutex> guard(job.lock);
    sharedSearch.stop = request;
    job.takesLines = false;
    job.lineServed.notify_all();
}

void HoldForLoop(const InputLine& line, bool holdsLaterLines) {
    job.held.push_back(line);
    job.holdsLaterLines = job.holdsLaterLines || holdsLaterLines;
}

bool JobHoldsLaterLines() {
    return job.holdsLaterLines;
}

Position JobBoard() {
    std::lock_guard<std::recursive_mutex> guard(job.lock);
    return job.board;
}

StopRequest CloseJobInput() {
    std::lock_guard<std::recursive_mutex> guard(job.lock);
    job.takesLines = false;
    // Read under the same lock that closes the job, so a line served just before has its stop
    // request included.
    return sharedSearch.stop;
}

void AwaitLineEffect(const std::function<bool()>& done) {
    std::unique_lock<std::recursive_mutex> guard(job.lock);
    // The wait releases the lock while it sleeps, so lines can be served, and tests done with the
    // lock held. It gives up one level only, so the caller must not hold the lock already.
    job.lineServed.wait(guard, done);
}

void ShowOnJobBoard(const Position& pos) {
    std::lock_guard<std::recursive_mutex> guard(job.lock);
    job.board = pos;
}

void ThenOnLoop(std::function<void()> next) {
    std::lock_guard<std::recursive_mutex> guard(job.lock);
    job.then = std::move(next);
}
