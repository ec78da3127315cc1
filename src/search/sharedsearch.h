// What the threads of a search share besides the transposition table: the stop request, the
// request they search, the deepest iteration any of them has finished, the number searching
// each depth and the helpers' node counts. One search runs at a time, so there is one record.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "board/movegen.h"
#include "search/moveline.h"
#include "search/nodecount.h"
#include "search/searchhooks.h"

constexpr int MaxIterationDepth = 64;

// StopMove: end the search and play or report what it has; StopAbort: end it and drop the
// result; StopQuit: end it and then the program; StopHelpers: the main search ended by
// itself and its helpers are to stop.
enum StopRequest : int { NoStop = 0, StopAbort = 1, StopMove = 2, StopQuit = 3, StopHelpers = 4 };

// An iteration finished inside its window, by the thread of that index.
struct FinishedIteration {
    int depth = 0;
    int score = 0;
    int thread = 0;
    MoveLine line;
};

struct SearchLimits {
    int32_t timeBudget;
    int32_t depthLimit;
    uint64_t nodeLimit;
    int32_t softMs;
    int32_t hardMs;
    int32_t ceilingMs = 0;  // the hard limit's bound when time is added (0: none)
};

// The search sleeps to hold nps nodes a second.
struct StrengthLimit {
    bool on = false;
    int32_t nps = 2000000;
};

// How the search uses the tablebases, as the options set it.
struct TablebaseUse {
    // Below the root, only nodes at least this deep are probed.
    int32_t probeDepth = 1;
    // Cursed wins and blessed losses score as draws.
    bool fiftyMoveRule = true;
    // Positions with more pieces are not probed.
    int32_t probeLimit = 7;
};

// What the engine's options ask of every search. The front end keeps one (its settings are
// one), each request is one, and AdoptRequest copies it whole into the search in progress:
// an option the search reads is one field here.
struct SearchSettings {
    StrengthLimit strength;
    TablebaseUse tablebases;
};

// What the tables say of the root: known only when it is in them.
struct RootVerdict {
    bool known = false;
    // A draw, or a tablebase win or loss for the side to move, the fifty-move rule applied as
    // the request asks.
    int32_t score = 0;
};

// The request of the search in progress (or of the last one) as all its threads read it;
// AdoptRequest (searchrequest.h) sets it.
struct AdoptedRequest : SearchSettings {
    // The main search alone reads the time limits, and extends them; the ponder hit sets them
    // while the search, pondering, leaves them alone. The front end keeps what they end as.
    SearchLimits limits = {0, 0, 0, 0, 0, 0};
    int32_t mateGoal = 0;
    SearchHooks hooks = QuietHooks;
    // The request's moves among the root's, in generation order: the root searches these
    // instead of generating its moves, when filtered.
    bool filtered = false;
    MoveList rootMoves;
    std::atomic<int32_t> multiPV{1};
    // The most pieces a position below the root may have to be probed: 0 with no tables
    // loaded, which keeps the probe's test at every node to one predictable branch.
    int32_t probePieces = 0;
    RootVerdict rootVerdict;
};

struct SharedSearch {
    // Changes while every thread reads it: the front end sets any request (for every long
    // job, not only searches), the search only asks itself to stop (StopItself), which leaves
    // a request of the front end in force.
    std::atomic<StopRequest> stop{NoStop};
    AdoptedRequest request;
    // What the threads write once an iteration, on lines of its own, away from what they read
    // at every node.
    alignas(64) std::mutex deepestLock;
    // The deepest so far in this search; under deepestLock.
    FinishedIteration deepest;
    std::atomic<int> searchersAt[MaxIterationDepth] = {};
    // One per helper; the thread pool changes the list between searches only.
    std::vector<const NodeCount*> helperNodes;
    // Their tablebase hits, likewise.
    std::vector<const NodeCount*> helperTbHits;
};

extern SharedSearch sharedSearch;

// The searches' test of the stop request: a relaxed read, since the request carries no data
// with it and every thread looks again a few nodes later.
inline bool StopRequested() {
    return sharedSearch.stop.load(std::memory_order_relaxed) != NoStop;
}
// The search's own stop at its limits: StopMove, unless a stop has been asked already.
void StopItself();
// Forgets a stop the last search of a job gave itself, before the job's next search; a stop
// asked by the front end stays.
void ForgetOwnStop();

// The threads a search runs on, the main one included.
int ThreadCount();
// The nodes the helpers have searched so far in this search (or the last one).
uint64_t HelperNodes();
// The tablebase hits of the helpers so far.
uint64_t HelperTbHits();

// A new search, before its threads start: no iteration finished yet.
void ForgetFinishedIterations();
// True when the iteration is the deepest finished so far, which is then kept.
bool RecordFinishedIteration(int thread, int depth, int score, const MoveLine& line);
