#include "search/strength.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "search/searchrequest.h"
#include "search/searchstate.h"
#include "search/searchthread.h"
#include "search/sharedsearch.h"

int32_t NpsForElo(int elo) {
    double nps = 200000.0 * std::pow(10.0, (double(elo) - 2100.0) / 400.0);
    return nps >= double(std::numeric_limits<int32_t>::max()) ? std::numeric_limits<int32_t>::max()
                                                              : int32_t(nps);
}

void SleepMs(int64_t ms) {
    if (ms <= 0) return;
    timespec duration;
    duration.tv_sec = time_t(ms / 1000);
    duration.tv_nsec = long(ms % 1000) * 1000000L;
    while (nanosleep(&duration, &duration) != 0) {
    }
}

namespace {

// Longest single sleep: between slices the stop request is looked at, so a slow search still
// stops at once.
constexpr int64_t SleepSliceMs = 2;

// Milliseconds the search is ahead of the schedule the target speed allows; every thread
// keeps to its share of the speed. A speed of 0 or below is taken as the slowest one, one
// node per second.
int64_t AheadOfScheduleMs(const SearchThread& thread) {
    int64_t speed = std::max<int64_t>(sharedSearch.request.strength.nps / ThreadCount(), 1);
    return int64_t(thread.nodes * 1000 / uint64_t(speed)) - ElapsedMs();
}

// A sleep never carries a search past its hard time limit, with or without a clock. The
// helpers leave that to the main search, which stops them; a pondering search has no limit
// yet.
int64_t ClipToHardLimit(const SearchThread& thread, int64_t sleep) {
    if (!IsMainThread(thread) || searchState == Pondering) return sleep;
    int32_t hardMs = sharedSearch.request.limits.hardMs;
    if (hardMs == 0) return sleep;
    return std::min(sleep, int64_t(hardMs) - ElapsedMs());
}

// The slices are measured on the clock, not summed: on a loaded machine each one oversleeps,
// and a long sleep of summed slices ran a quarter of a second past the hard limit.
void SleepUntilStopped(int64_t ms) {
    if (ms <= 0) return;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!StopRequested()) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return;
        SleepMs(std::min<int64_t>(left.count(), SleepSliceMs));
    }
}

}  // namespace

void ThrottleSpeed(const SearchThread& thread) {
    SleepUntilStopped(ClipToHardLimit(thread, AheadOfScheduleMs(thread)));
}

void ThrottleOutput(const SearchThread& thread) {
    int64_t sleep = AheadOfScheduleMs(thread);
    const SearchLimits& limits = sharedSearch.request.limits;
    if (sleep > 0 && (searchState == Pondering || limits.timeBudget == 0 ||
                      ElapsedMs() + sleep >= limits.timeBudget / 2)) {
        SleepUntilStopped(ClipToHardLimit(thread, sleep));
    }
}
