// The EPD test-suite runner: each position searched under a fixed time, its best move judged
// against the line's bm or am moves, with a running score.
#pragma once

#include <cstdio>

#include "board/position.h"
#include "board/textsink.h"
#include "search/searchrequest.h"

struct EpdSettings {
    // The iterations in a row that must find the answer before a search ends early.
    int confirmations = 3;
    double seconds = 1.0;  // per position
    // What every search is made from; the runner sets its root (all of whose moves are
    // searched), kind, time and table. It reports through the hooks, each iteration marked
    // right or wrong first.
    SearchRequest search;
    // Each position is shown to it (when not nullptr) before its search.
    void (*show)(const Position&) = nullptr;
};

// Runs every position of an open suite file.
void RunEpdSuite(FILE* file, const EpdSettings& settings, const TextSink& out);
// Searches one position of line as EpdTesting; total counts it, solved counts it when the
// final answer is right, and time is the solution time in seconds.
void RunEpdPosition(const Position& position, const char* line, const EpdSettings& settings,
                    int& total, int& solved, double& time, const TextSink& out);
