#include "search/driver.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "board/makemove.h"
#include "board/movegen.h"
#include "search/busymoves.h"
#include "search/rootsearch.h"
#include "search/searchhooks.h"
#include "search/sharedsearch.h"
#include "search/strength.h"

namespace {

constexpr int AspirationWindow = 100;

int32_t SaturatingAdd(int32_t a, int32_t b) {
    return int32_t(std::min<int64_t>(int64_t(a) + b, INT32_MAX));
}

// A search ends once its depth is reached or the mate it was asked for is proven. These
// limits stay fixed while it runs, so every thread may test them.
bool GoalReached(int depth, int score) {
    int32_t mateGoal = sharedSearch.request.mateGoal;
    if (mateGoal != 0 && score >= MateIn(2 * mateGoal - 1)) return true;
    return sharedSearch.request.limits.depthLimit != 0 &&
           depth >= sharedSearch.request.limits.depthLimit;
}

// A game move also ends after an iteration once half its time is gone. Only the main search
// tests that: ponderhit and failed iterations move the time limits while helpers search.
bool IterationLimitReached(int depth, int score) {
    int32_t softMs = sharedSearch.request.limits.softMs;
    if (softMs != 0 && ElapsedMs() >= softMs) return true;
    return GoalReached(depth, score);
}

// The depth a helper searches next: the first from depth on that fewer than half the
// threads are searching, so that the threads spread over the depths ahead of the main
// search instead of walking its tree in step.
int SpreadDepth(int depth) {
    int threads = ThreadCount();
    while (depth + 1 < MaxIterationDepth &&
           2 * sharedSearch.searchersAt[depth].load(std::memory_order_relaxed) >= threads) {
        ++depth;
    }
    return depth;
}

// A helper that has finished an iteration deeper than the main search's line gives the
// main search its line, score and depth, which are reported and from which the main search
// deepens on: the helpers' work then shortens the main search instead of only filling the
// table. With several lines the main search reports its own.
bool TakeDeeperIteration(SearchThread& t, const Position& root, int lineDepth,
                         SearchResult& result) {
    if (!shareWork || sharedSearch.request.multiPV != 1) return false;
    {
        std::lock_guard<std::mutex> guard(sharedSearch.deepestLock);
        const FinishedIteration& deepest = sharedSearch.deepest;
        if (deepest.thread == t.index || deepest.depth <= lineDepth) return false;
        result.depth = deepest.depth;
        result.score = deepest.score;
        t.bestLine = deepest.line;
        t.iterationDepth = deepest.depth;
        // What the report prints.
        t.rootLines[0] = {deepest.line, deepest.score};
        t.rootLines[1].line.clear();
    }
    sharedSearch.request.hooks.reportIteration({root, t, result.depth, result.score, ""});
    return true;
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
    // A helper searches for the table's sake and for the main search, which may take its
    // deeper iterations: it keeps no line, reports nothing and decides only that its own
    // deepest iteration reached a limit.
    bool main = IsMainThread(t);
    SearchResult result = {{}, 0, 0, NoStop};
    // The depth of the iteration that last set the main search's line.
    int lineDepth = 0;
    int alpha = -Infinity, beta = Infinity;
    for (t.iterationDepth = 1; t.iterationDepth < MaxIterationDepth && !StopRequested();
         ++t.iterationDepth) {
        if (!main) t.iterationDepth = SpreadDepth(t.iterationDepth);
        int depth = t.iterationDepth;
        sharedSearch.searchersAt[depth].fetch_add(1, std::memory_order_relaxed);
        int score = RootSearch(t, root, alpha, beta, depth);
        sharedSearch.searchersAt[depth].fetch_sub(1, std::memory_order_relaxed);
        if (StopRequested()) {
            // Stopped in its first iteration, the main search plays the best of the root
            // moves it has searched, if any.
            if (main && t.bestLine.empty()) t.bestLine = t.pv[0];
            break;
        }
        if (score > alpha && main) {
            t.bestLine = t.pv[0];
            lineDepth = depth;
        }
        const char* mark = "";
        if (score > alpha && score < beta) {
            result.score = score;
            result.depth = depth;
            alpha = score - AspirationWindow / 2;
            beta = score + AspirationWindow / 2;
            // Without helpers nothing reads the record.
            bool deepestYet = shareWork && RecordFinishedIteration(t.index, depth, score, t.pv[0]);
            // A pondering search has no limits until the expected move is played.
            if (searchState == Thinking && (main ? IterationLimitReached(depth, score)
                                                 : deepestYet && GoalReached(depth, score))) {
                StopItself();
            }
        } else {
            // A pondering search leaves the limits to the front end.
            if (main && searchState != Pondering) {
                ExtendTimeAfterFailure(sharedSearch.request.limits);
            }
            --t.iterationDepth;
            bool failedHigh = score >= beta;
            mark = failedHigh ? "!" : "?";
            // A game move opens only the side that failed; analysis opens the whole window.
            if (failedHigh || !playing) beta = Infinity;
            if (!failedHigh || !playing) alpha = -Infinity;
        }
        if (main) {
            if (sharedSearch.request.strength.on) ThrottleOutput(t);
            // A game move reports the last depth that ended inside its window.
            sharedSearch.request.hooks.reportIteration(
                {root, t, playing ? result.depth : depth, score, mark});
            if (TakeDeeperIteration(t, root, lineDepth, result)) {
                lineDepth = result.depth;
                score = result.score;
                alpha = score - AspirationWindow / 2;
                beta = score + AspirationWindow / 2;
                if (searchState == Thinking && IterationLimitReached(result.depth, score)) {
                    StopItself();
                }
            }
        }
        if (playing && score >= MateIn(t.iterationDepth)) break;
    }
    if (main && sharedSearch.stop != StopAbort && sharedSearch.stop != StopQuit) {
        TakeDeeperIteration(t, root, lineDepth, result);
    }
    // Stopped before any root move was searched: a root in the tables kept only moves that
    // hold its outcome, where the front end's fallback might give it away.
    if (main && t.bestLine.empty() && sharedSearch.request.rootVerdict.known) {
        t.bestLine = {MoveAt(sharedSearch.request.rootMoves, 0)};
    }
    result.line = t.bestLine;
    result.ended = sharedSearch.stop;
    return result;
}
