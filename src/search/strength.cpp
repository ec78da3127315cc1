#include "search/strength.h"

#include <time.h>

#include <cmath>
#include <limits>

#include "search/searchstate.h"

bool limitStrength = false;
int32_t npsLimit = 2000000;

void SetStrengthFromElo(int elo) {
    double nps = 200000.0 * std::pow(10.0, (double(elo) - 2100.0) / 400.0);
    npsLimit = nps >= double(std::numeric_limits<int32_t>::max())
                   ? std::numeric_limits<int32_t>::max()
                   : int32_t(nps);
}

void SleepMs(int64_t ms) {
    timespec duration;
    duration.tv_sec = time_t(ms / 1000);
    duration.tv_nsec = long(ms % 1000) * 1000000L;
    while (nanosleep(&duration, &duration) != 0) {
    }
}

namespace {

// Milliseconds the search is ahead of the schedule the target speed allows. A speed of 0
// or below is taken as the slowest one, one node per second.
int64_t AheadOfScheduleMs() {
    int64_t speed = npsLimit > 0 ? npsLimit : 1;
    return int64_t(nodeCount * 1000 / uint64_t(speed)) - ElapsedMs();
}

}  // namespace

void ThrottleSpeed() {
    int64_t sleep = AheadOfScheduleMs();
    if (searchLimits.timeBudget != 0 && ElapsedMs() + sleep > searchLimits.hardMs) {
        sleep = searchLimits.hardMs - ElapsedMs();
    }
    if (sleep > 0) SleepMs(sleep);
}

void ThrottleOutput() {
    int64_t sleep = AheadOfScheduleMs();
    if (sleep > 0 &&
        (searchLimits.timeBudget == 0 || ElapsedMs() + sleep >= searchLimits.timeBudget / 2)) {
        SleepMs(sleep);
    }
}
