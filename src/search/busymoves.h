// The moves the threads of a shared-table search are in at this moment. A thread that meets
// a move another thread is searching, at a node where it has already searched one move,
// searches the node's other moves first: the threads then split the tree instead of walking
// it in step, and by the time it returns to the move the table often holds its result.
#pragma once

#include <cstdint>

#include "board/types.h"

// Set by the thread pool for a search with helpers; with one thread nothing is marked or
// deferred, so its search is the plain one.
extern bool shareWork;

// Nodes with less remaining depth than this neither mark nor defer: their subtrees are too
// small to be worth the table traffic.
constexpr int ShareWorkDepth = 3;

bool MoveIsBusy(uint64_t positionKey, Move m);
void MarkMoveBusy(uint64_t positionKey, Move m);
void ClearMoveBusy(uint64_t positionKey, Move m);
