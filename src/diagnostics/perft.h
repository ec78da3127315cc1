// Move-path counting and the move listing, for verifying the board model.
#pragma once

#include <cstdint>

#include "board/position.h"

// The deepest count the per-depth move lists allow.
constexpr int MaxPerftDepth = 63;

// The number of leaf nodes of the legal move tree of the given depth; uses PlyMoveLists[1]
// to PlyMoveLists[depth], so depth must not exceed MaxPerftDepth.
// Subtrees reached twice within one count are counted once and their total reused.
uint64_t Perft(Position& pos, int depth);
// "perft [depth]": counts under every legal first move of the game position, with totals
// and timing; stops early on "exit".
void PerftCommand(const char* line);
// "list": the pseudo-legal moves of the game position in generation order.
void ListCommand();
