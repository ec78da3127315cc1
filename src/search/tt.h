// Transposition table: one slot per position, replacement by age and depth.
#pragma once

#include <cstdint>

#include "board/position.h"
#include "board/types.h"

constexpr uint8_t UpperBound = 0x10, LowerBound = 0x20, Exact = 0x40;

struct HashEntry {
    uint8_t age;
    int8_t depth;
    int32_t score;
    uint32_t keyCheck;
    Move move;
    uint8_t bound;
};

extern HashEntry* hashEntries;
extern uint64_t hashSize;
extern uint8_t hashAge;

void ResizeHash(double megabytes);
void StoreHash(const Position& pos, Move move, int depth, int score, int bound, int ply);
void ClearHash();
// The entry of the position when its key check matches, else nullptr.
const HashEntry* FindHashEntry(const Position& pos);
// The full-width search's probe: true with score set when the entry cuts the node off;
// hashMove is set from a matching entry in any case (0 otherwise).
bool ProbeHash(const Position& pos, int alpha, int beta, int depth, int ply, int& score,
               Move& hashMove);
