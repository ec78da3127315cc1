// The EPD test-suite runner: each position searched under a fixed time, its best move judged
// against the line's bm or am moves, with a running score.
#pragma once

#include <cstdio>

#include "board/position.h"
#include "board/textsink.h"

// Runs every position of an open suite file, each shown to show (when not nullptr) before
// its search.
void RunEpdSuite(FILE* file, int confirmations, double seconds, const TextSink& out,
                 void (*show)(const Position&) = nullptr);
// Searches one position of line as EpdTesting; total counts it, solved counts it when the
// final answer is right, and time is the solution time in seconds.
void RunEpdPosition(const Position& position, const char* line, int confirmations, int& total,
                    int& solved, double& time, const TextSink& out);
