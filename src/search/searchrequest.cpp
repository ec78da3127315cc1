#include "search/searchrequest.h"

#include <algorithm>
#include <mutex>

#include "board/attacks.h"
#include "search/sharedsearch.h"
#include "search/tablebasesearch.h"

namespace {

// Orders a ponder hit against the start of the search it is for.
std::mutex ponderHitLock;

// The root's moves that the request names, in the order the root search would generate them.
void FilterRootMoves(const SearchRequest& request) {
    sharedSearch.request.filtered = !request.rootMoves.empty();
    MoveList& list = sharedSearch.request.rootMoves;
    ClearMoveList(list);
    list.count = 0;
    if (!sharedSearch.request.filtered) return;
    MoveList all;
    ClearMoveList(all);
    if (InCheck(request.root)) {
        GenerateEvasions(all, request.root);
    } else {
        GenerateAllMoves(all, request.root);
    }
    const MoveLine& named = request.rootMoves;
    for (int i = 0; i < all.count; ++i) {
        if (std::find(named.begin(), named.end(), MoveAt(all, i)) != named.end()) {
            list.entries[list.count++] = all.entries[i];
        }
    }
}

}  // namespace

void AdoptRequest(const SearchRequest& request) {
    std::lock_guard<std::mutex> guard(ponderHitLock);
    // A hit that came before the search started has set its limits already.
    bool hit = request.kind == Pondering && searchState == Thinking;
    if (!hit) sharedSearch.request.limits = request.limits;
    if (request.kind != Pondering) searchState = request.kind;
    sharedSearch.request.mateGoal = request.mateGoal;
    static_cast<SearchSettings&>(sharedSearch.request) = request;
    sharedSearch.request.hooks = request.hooks;
    if (!request.multiPvInForce) sharedSearch.request.multiPV = request.multiPV;
    FilterRootMoves(request);
    AdoptTablebases(request.root);
}

void PonderHit(const SearchLimits& limits) {
    std::lock_guard<std::mutex> guard(ponderHitLock);
    int64_t now = ElapsedMs();
    auto later = [now](int32_t& limit) {
        if (limit != 0) limit = int32_t(std::min<int64_t>(limit + now, INT32_MAX));
    };
    sharedSearch.request.limits = limits;
    later(sharedSearch.request.limits.hardMs);
    later(sharedSearch.request.limits.softMs);
    searchState = Thinking;
}

void ChangeMultiPv(int32_t lines) {
    sharedSearch.request.multiPV = lines;
}
