// Move-path counting and the move listing, for verifying the board model.
#pragma once

#include <cstdint>

#include "board/position.h"
#include "board/textsink.h"

// The deepest count the per-depth move lists allow.
constexpr int MaxPerftDepth = 63;

// The number of leaf nodes of the legal move tree of the given depth; uses PlyMoveLists[1]
// to PlyMoveLists[depth], so depth must not exceed MaxPerftDepth.
// Subtrees reached twice within one count are counted once and their total reused.
uint64_t Perft(Position& pos, int depth);
// The depth asked for, held between 1 and MaxPerftDepth (said when it is cut).
int LimitPerftDepth(int depth, const TextSink& out);
struct PerftCount {
    uint64_t nodes;
    int64_t microseconds;  // processor time
};
// The perft command's count: one line per legal first move of pos with the leaf count under
// it. False when a stop request ended it early.
bool CountRootMoves(Position pos, int depth, PerftCount& count, const TextSink& out);
void PrintPerftTotals(const PerftCount& count, const TextSink& out);
// The pseudo-legal moves of pos in generation order, on one line.
void PrintMoveList(const Position& pos, const TextSink& out);
