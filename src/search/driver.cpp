#include "search/driver.h"

#include <algorithm>

#include "board/makemove.h"
#include "board/movegen.h"
#include "search/rootsearch.h"
#include "search/searchhooks.h"
#include "search/strength.h"

namespace {

constexpr int MaxIterationDepth = 64;
constexpr int AspirationWindow = 100;

int32_t SaturatingAdd(int32_t a, int32_t b) {
    return int32_t(std::min<int64_t>(int64_t(a) + b, INT32_MAX));
}

// A game move ends after an iteration once half its time is gone, its depth is reached, or
// the mate it was asked for is proven.
bool IterationLimitReached(int depth, int score) {
    if (searchLimits.softMs != 0 && ElapsedMs() >= searchLimits.softMs) return true;
    if (mateGoal != 0 && score >= MateIn(2 * mateGoal - 1)) return true;
    return searchLimits.depthLimit != 0 && depth >= searchLimits.depthLimit;
}

}  // namespace

Move FirstLegalMove(Position& pos) {
    MoveList list;
    ClearMoveList(list);
    GenerateAllMoves(list, pos);
    for (int i = 0; i < list.count; ++i) {
        if (MakeMove(pos, MoveAt(list, i))) {
            UnmakeMove(pos);
            return MoveAt(list, i);
        }
    }
    return 0;
}

bool ExtendTimeAfterFailure(SearchLimits& limits) {
    if (limits.timeBudget == 0 || int64_t(limits.timeBudget) <= 10 * int64_t(limits.hardMs)) {
        return false;
    }
    int32_t half = limits.hardMs / 2;
    if (limits.ceilingMs > 0) half = std::min(half, limits.ceilingMs - limits.hardMs);
    if (half <= 0) return false;
    limits.hardMs = SaturatingAdd(limits.hardMs, half);
    limits.softMs = SaturatingAdd(limits.softMs, half);
    return true;
}

SearchResult IterativeDeepening(SearchThread& t, const Position& root) {
    bool playing = searchState == Thinking || searchState == Pondering;
    SearchResult result = {{}, 0, 0, NoStop};
    int alpha = -Infinity, beta = Infinity;
    for (t.iterationDepth = 1; t.iterationDepth < MaxIterationDepth && stopRequest == NoStop;
         ++t.iterationDepth) {
        int depth = t.iterationDepth;
        int score = RootSearch(t, root, alpha, beta, depth);
        if (stopRequest != NoStop) break;
        if (score > alpha) t.bestLine = t.pv[0];
        const char* mark = "";
        if (score > alpha && score < beta) {
            result.score = score;
            result.depth = depth;
            alpha = score - AspirationWindow / 2;
            beta = score + AspirationWindow / 2;
            // A pondering search has no limits until the expected move is played.
            if (searchState == Thinking && IterationLimitReached(depth, score)) {
                stopRequest = StopMove;
            }
        } else {
            ExtendTimeAfterFailure(searchLimits);
            --t.iterationDepth;
            bool failedHigh = score >= beta;
            mark = failedHigh ? "!" : "?";
            // A game move opens only the side that failed; analysis opens the whole window.
            if (failedHigh || !playing) beta = Infinity;
            if (!failedHigh || !playing) alpha = -Infinity;
        }
        if (limitStrength) ThrottleOutput(t);
        // A game move reports the last depth that ended inside its window.
        searchHooks.reportIteration({root, t, playing ? result.depth : depth, score, mark});
        if (playing && score >= MateIn(t.iterationDepth)) break;
    }
    result.line = t.bestLine;
    result.ended = stopRequest;
    return result;
}
