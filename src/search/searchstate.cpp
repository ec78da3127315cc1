/*
 * Holds the limits, flags and start time that the searches share. The limits are measured in
 * milliseconds from searchStartTime, so restarting the clock moves every deadline.
 */
#include "search/searchstate.h"

#include <algorithm>
#include <chrono>

SearchLimits searchLimits = {0, 0, 0, 2000, 2000, 0};
SearchState searchState = NotSearching;
StopRequest stopRequest = NoStop;
int32_t multiPV = 1;
int32_t mateGoal = 0;
MoveLine rootMoveFilter;

namespace {
std::chrono::steady_clock::time_point searchStartTime = std::chrono::steady_clock::now();
}

// SearchLimits declares softMs before hardMs, the reverse of these parameters, and both are
// int32_t, so swapped arguments compile silently. ceilingMs is cleared here and has to be set
// afterwards.
void SetLimits(int32_t timeBudget, int32_t depthLimit, uint64_t nodeLimit, int32_t hardMs,
               int32_t softMs) {
    searchLimits.timeBudget = timeBudget;
    searchLimits.depthLimit = depthLimit;
    searchLimits.nodeLimit = nodeLimit;
    searchLimits.hardMs = hardMs;
    searchLimits.softMs = softMs;
    searchLimits.ceilingMs = 0;
}

void StartSearchClock() {
    searchStartTime = std::chrono::steady_clock::now();
}

// The clock keeps running and the limits move instead: after 3000 ms of pondering, a limit of 2000
// becomes 5000. Zero means no limit and stays zero; the sum is formed in 64 bits and capped at
// INT32_MAX.
void PonderHit() {
    int64_t now = ElapsedMs();
    auto later = [now](int32_t& limit) {
        if (limit != 0) limit = int32_t(std::min<int64_t>(limit + now, INT32_MAX));
    };
    later(searchLimits.hardMs);
    later(searchLimits.softMs);
    searchState = Thinking;
}

int32_t ElapsedMs() {
    auto elapsed = std::chrono::steady_clock::now() - searchStartTime;
    return int32_t(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

// line and tail must be different vectors, because line is emptied before tail is read.
void SetLine(MoveLine& line, Move m, const MoveLine& tail) {
    line.clear();
    line.push_back(m);
    line.insert(line.end(), tail.begin(), tail.end());
}
