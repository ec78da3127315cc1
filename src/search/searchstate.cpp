#include "search/searchstate.h"

#include <algorithm>
#include <chrono>

#include "search/sharedsearch.h"

SearchLimits searchLimits = {0, 0, 0, 2000, 2000, 0};
std::atomic<SearchState> searchState{NotSearching};
std::atomic<int32_t> multiPV{1};
int32_t mateGoal = 0;
MoveLine rootMoveFilter;

namespace {
// In the steady clock's ticks; the front end reads it while a search runs.
std::atomic<int64_t> searchStartTime{std::chrono::steady_clock::now().time_since_epoch().count()};
}  // namespace

void SetLimits(int32_t timeBudget, int32_t depthLimit, uint64_t nodeLimit, int32_t hardMs,
               int32_t softMs) {
    searchLimits.timeBudget = timeBudget;
    searchLimits.depthLimit = depthLimit;
    searchLimits.nodeLimit = nodeLimit;
    searchLimits.hardMs = hardMs;
    searchLimits.softMs = softMs;
    searchLimits.ceilingMs = 0;
}

void BeginSearch(SearchState state) {
    searchState = state;
    sharedSearch.stop = NoStop;
    StartSearchClock();
}

void StartSearchClock() {
    searchStartTime = std::chrono::steady_clock::now().time_since_epoch().count();
}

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
    auto elapsed = std::chrono::steady_clock::now() -
                   std::chrono::steady_clock::time_point(
                       std::chrono::steady_clock::duration(searchStartTime.load()));
    return int32_t(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}
