// The search's only way out: each request names the hooks its search calls. The search never
// reads input or prints by itself; what it is told comes in through the stop request and the
// search state.
#pragma once

#include "board/position.h"
#include "board/types.h"

struct SearchThread;

// One finished iteration of the deepening loop. mark follows the first move of the line:
// "" (exact), "!" (failed high) or "?" (failed low).
struct IterationReport {
    const Position& root;
    const SearchThread& thread;
    int depth;
    int score;
    const char* mark;
};

struct SearchHooks {
    void (*reportIteration)(const IterationReport& report);
    // A root move is about to be searched in the iteration of the given depth; number counts
    // the legal moves from 1.
    void (*reportRootMove)(Move move, int number, int depth);
};

// Hooks that report nothing.
inline constexpr SearchHooks QuietHooks = {[](const IterationReport&) {}, [](Move, int, int) {}};
