/*
 * Keeps the search's kind and start time in atomics, so threads can read them while another
 * writes; elapsed time is derived on each call.
 */
#include "search/searchstate.h"

#include <chrono>

#include "search/sharedsearch.h"

std::atomic<SearchState> searchState{NotSearching};

namespace {
// In the steady clock's ticks; the front end reads it while a search runs.
std::atomic<int64_t> searchStartTime{std::chrono::steady_clock::now().time_since_epoch().count()};
}  // namespace

void BeginSearch(SearchState state) {
    searchState = state;
    // A stop left by the previous job would otherwise end this one at its first test.
    sharedSearch.stop = NoStop;
    StartSearchClock();
}

void StartSearchClock() {
    searchStartTime = std::chrono::steady_clock::now().time_since_epoch().count();
}

int32_t ElapsedMs() {
    auto elapsed = std::chrono::steady_clock::now() -
                   std::chrono::steady_clock::time_point(
                       std::chrono::steady_clock::duration(searchStartTime.load()));
    // Rounds down to whole milliseconds; 32 bits hold about 24 days.
    return int32_t(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}
