// What one search is asked to do and what it gives back. The caller fills a request and runs
// it on every thread with RunSearch (threadpool.h); while it runs, its threads read it as the
// search in progress, and only the ponder hit and MultiPV change it from outside.
#pragma once

#include <cstdint>

#include "board/position.h"
#include "search/searchhooks.h"
#include "search/searchstate.h"
#include "search/sharedsearch.h"

// The settings of the engine's options that the search reads are its base.
struct SearchRequest : SearchSettings {
    // With the game that led to it, for the repetitions.
    Position root;
    // A pondering search is begun by its job, which may see the ponder hit before the search
    // starts; every other kind is begun by RunSearch.
    SearchState kind = Thinking;
    SearchLimits limits = {0, 0, 0, 0, 0, 0};
    int32_t multiPV = 1;
    // A job's search keeps the MultiPV in force instead: the job set it as it started, and
    // its rules may change it from then on, before this search has begun as well as during it.
    bool multiPvInForce = false;
    // A game move ends once it has proven a mate in at most this many moves (0: no such goal).
    int32_t mateGoal = 0;
    // When not empty, the root searches only these moves.
    MoveLine rootMoves;
    SearchHooks hooks = QuietHooks;
    // The table is emptied first; the ordering tables always are.
    bool clearTable = false;
    // The job started the search clock as its command came; else it starts once the tables
    // are ready.
    bool clockStarted = false;
};

struct SearchResult {
    // The line of the last iteration that raised alpha at the root; empty when none did.
    MoveLine line;
    // Score and depth of the last iteration that ended inside its window.
    int score;
    int depth;
    // What ended the search: NoStop when it ran out of depths or found a mate.
    StopRequest ended;
};

// Makes request the search in progress, sharedSearch.request (RunSearch does it first; the tests of
// the parts of the search do it alone).
void AdoptRequest(const SearchRequest& request);
// The expected move was played: the pondering search goes on as a game move under limits,
// whose times count from now.
void PonderHit(const SearchLimits& limits);
// The lines the search in progress reports, from its next iteration on.
void ChangeMultiPv(int32_t lines);
