#include "search/searchstate.h"

#include <chrono>

std::atomic<SearchState> searchState{NotSearching};
std::atomic<StopRequest> stopRequest{NoStop};

namespace {
// In the steady clock's ticks; the front end reads it while a search runs.
std::atomic<int64_t> searchStartTime{std::chrono::steady_clock::now().time_since_epoch().count()};
}  // namespace

void BeginSearch(SearchState state) {
    searchState = state;
    stopRequest = NoStop;
    StartSearchClock();
}

void StartSearchClock() {
    searchStartTime = std::chrono::steady_clock::now().time_since_epoch().count();
}

void StopItself() {
    StopRequest none = NoStop;
    stopRequest.compare_exchange_strong(none, StopMove);
}

void ForgetOwnStop() {
    StopRequest own = StopMove;
    stopRequest.compare_exchange_strong(own, NoStop);
}

int32_t ElapsedMs() {
    auto elapsed = std::chrono::steady_clock::now() -
                   std::chrono::steady_clock::time_point(
                       std::chrono::steady_clock::duration(searchStartTime.load()));
    return int32_t(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void SetLine(MoveLine& line, Move m, const MoveLine& tail) {
    line.clear();
    line.push_back(m);
    line.insert(line.end(), tail.begin(), tail.end());
}
