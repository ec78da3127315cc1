// The search's only way out: the front end installs these before it searches. The search
// calls them and never reads input or prints by itself.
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
    // Reads waiting input while a search runs and may set stopRequest; called every 8192
    // nodes and between the strength limit's sleeps.
    void (*poll)();
    void (*reportIteration)(const IterationReport& report);
    // A root move is about to be searched; number counts the legal moves from 1.
    void (*reportRootMove)(Move move, int number);
};

// Quiet hooks until the front end installs its own.
extern SearchHooks searchHooks;
