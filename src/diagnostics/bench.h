// The bench: fixed-depth searches of a fixed set of positions through the engine's own
// deepening loop. Its node total is the engine's signature: any change to what the search
// does shows in it.
#pragma once

#include <cstdint>

#include "board/textsink.h"

struct BenchResult {
    uint64_t nodes;
    double seconds;  // search time only
};

// Searches every bench position from a fresh 16 MB table and fresh ordering tables, quietly,
// without strength limit or several lines, on the threads set (the signature is that of one
// thread); the table keeps its size.
// With printPositions, one line per position; extraDepth deepens every search. With
// timeLimitMs, each search also runs under that time limit, as a timed move does, and must
// not reach it: the same tree, with the clock watched.
BenchResult RunBench(const TextSink& out, bool printPositions, int extraDepth = 0,
                     int32_t timeLimitMs = 0);
