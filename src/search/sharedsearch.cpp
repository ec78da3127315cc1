/*
 * Keeps the record the search threads share: the stop request changes by compare-and-exchange,
 * helper counters are summed on demand, and the deepest finished iteration is guarded by a lock.
 */
#include "search/sharedsearch.h"

SharedSearch sharedSearch;

void StopItself() {
    StopRequest none = NoStop;
    // Succeeds only from NoStop, so a StopQuit that arrived just before is not overwritten.
    sharedSearch.stop.compare_exchange_strong(none, StopMove);
}

void ForgetOwnStop() {
    StopRequest own = StopMove;
    sharedSearch.stop.compare_exchange_strong(own, NoStop);
}

int ThreadCount() {
    return int(sharedSearch.helperNodes.size()) + 1;
}

namespace {

uint64_t SumPublished(const std::vector<const NodeCount*>& counts) {
    uint64_t sum = 0;
    // Helpers may still be counting, so during a search the sum is no exact snapshot.
    for (const NodeCount* count : counts) sum += count->Published();
    return sum;
}

}  // namespace

uint64_t HelperNodes() {
    return SumPublished(sharedSearch.helperNodes);
}

uint64_t HelperTbHits() {
    return SumPublished(sharedSearch.helperTbHits);
}

void ForgetFinishedIterations() {
    std::lock_guard<std::mutex> guard(sharedSearch.deepestLock);
    // Depth 0 lets the first iteration of depth 1 or more be recorded.
    sharedSearch.deepest.depth = 0;
    sharedSearch.deepest.thread = 0;
    sharedSearch.deepest.line.clear();
}

bool RecordFinishedIteration(int thread, int depth, int score, const MoveLine& line) {
    std::lock_guard<std::mutex> guard(sharedSearch.deepestLock);
    FinishedIteration& deepest = sharedSearch.deepest;
    // The first to finish a depth wins: with 9 recorded, another 9 returns false and changes
    // nothing.
    if (depth <= deepest.depth) return false;
    deepest.depth = depth;
    deepest.score = score;
    deepest.thread = thread;
    deepest.line = line;
    return true;
}
