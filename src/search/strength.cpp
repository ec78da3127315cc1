#include "search/strength.h"

#include <time.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "search/searchhooks.h"
#include "search/searchstate.h"
#include "search/searchthread.h"

bool limitStrength = false;
int32_t npsLimit = 2000000;

void SetStrengthFromElo(int elo) {
    double nps = 200000.0 * std::pow(10.0, (double(elo) - 2100.0) / 400.0);
    npsLimit = nps >= double(std::numeric_limits<int32_t>::max())
                   ? std::numeric_limits<int32_t>::max()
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

// Longest single sleep: between slices the input is read, so a slow search still answers
// "quit", "?" or "exit" at once instead of after its next 8192 nodes.
constexpr int64_t SleepSliceMs = 50;

// Milliseconds the search is ahead of the schedule the target speed allows. A speed of 0
// or below is taken as the slowest one, one node per second.
int64_t AheadOfScheduleMs(const SearchThread& thread) {
    int64_t speed = npsLimit > 0 ? npsLimit : 1;
    return int64_t(thread.nodes * 1000 / uint64_t(speed)) - ElapsedMs();
}

// A sleep never carries a search past its hard time limit, with or without a clock.
int64_t ClipToHardLimit(int64_t sleep) {
    if (searchLimits.hardMs == 0) return sleep;
    return std::min(sleep, int64_t(searchLimits.hardMs) - ElapsedMs());
}

void SleepServingInput(int64_t ms) {
    while (ms > 0 && stopRequest == NoStop) {
        int64_t slice = std::min(ms, SleepSliceMs);
        SleepMs(slice);
        ms -= slice;
        searchHooks.poll();
    }
}

}  // namespace

void ThrottleSpeed(const SearchThread& thread) {
    SleepServingInput(ClipToHardLimit(AheadOfScheduleMs(thread)));
}

void ThrottleOutput(const SearchThread& thread) {
    int64_t sleep = AheadOfScheduleMs(thread);
    if (sleep > 0 &&
        (searchLimits.timeBudget == 0 || ElapsedMs() + sleep >= searchLimits.timeBudget / 2)) {
        SleepServingInput(ClipToHardLimit(sleep));
    }
}
