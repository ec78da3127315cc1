#include "frontend/job.h"

#include <poll.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "frontend/commandloop.h"
#include "frontend/output.h"
#include "search/sharedsearch.h"

namespace {

struct Job {
    JobKind kind = JobKind::None;
    std::thread worker;
    // Held while a line's rules are applied, which may start others under it.
    std::recursive_mutex lock;
    std::condition_variable_any lineServed;
    bool takesLines = false;
    std::deque<InputLine> held;
    std::function<void()> then;
    Position board;
    int finished[2] = {-1, -1};  // a pipe: the worker writes one byte as it ends
};

Job job;

}  // namespace

void StartJob(JobKind kind, SearchState state, std::function<void()> work) {
    if (job.finished[0] < 0 && pipe(job.finished) != 0) abort();
    if (kind == JobKind::Search) BeginSearch(state);
    sharedSearch.stop = NoStop;
    job.kind = kind;
    job.takesLines = true;
    job.board = gamePosition;
    job.worker = std::thread([work = std::move(work)] {
        work();
        CloseJobInput();
        FlushOutput();
        char byte = 0;
        if (write(job.finished[1], &byte, 1) != 1) abort();
    });
}

JobKind RunningJob() {
    return job.kind;
}

int JobFinishedFd() {
    return job.kind == JobKind::None ? -1 : job.finished[0];
}

bool JobFinished() {
    if (job.kind == JobKind::None) return false;
    pollfd fd = {job.finished[0], POLLIN, 0};
    return poll(&fd, 1, 0) == 1;
}

void AwaitJobEnd() {
    if (job.kind == JobKind::None) return;
    char byte;
    while (read(job.finished[0], &byte, 1) != 1) {
    }
    job.worker.join();
    job.kind = JobKind::None;
    PutBackInputLines(job.held);
    std::function<void()> then = std::move(job.then);
    job.then = nullptr;
    if (then && sharedSearch.stop != StopQuit) then();
}

bool JobTakesLines(const std::function<void()>& applyRules) {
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

void HoldForLoop(const InputLine& line) {
    job.held.push_back(line);
}

Position JobBoard() {
    std::lock_guard<std::recursive_mutex> guard(job.lock);
    return job.board;
}

StopRequest CloseJobInput() {
    std::lock_guard<std::recursive_mutex> guard(job.lock);
    job.takesLines = false;
    return sharedSearch.stop;
}

void AwaitLineEffect(const std::function<bool()>& done) {
    std::unique_lock<std::recursive_mutex> guard(job.lock);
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
