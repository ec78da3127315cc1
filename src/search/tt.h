// Transposition table: one slot per position, replacement by age and depth.
#pragma once

#include <atomic>
#include <cstdint>

#include "board/position.h"
#include "board/types.h"

constexpr uint8_t UpperBound = 0x10, LowerBound = 0x20, Exact = 0x40;

// An entry as the search reads it.
struct HashEntry {
    Move move;
    int32_t score;
    int8_t depth;
    uint8_t age;
    uint8_t bound;
};

// A slot as stored: the entry packed into one word, and the key XOR that word. Each word is
// read and written whole, so an entry that another thread rewrites meanwhile comes out
// whole or fails the key check.
struct HashSlotWords {
    std::atomic<uint64_t> check;
    std::atomic<uint64_t> data;
};

extern HashSlotWords* hashEntries;
extern uint64_t hashSize;
// Advanced by the main search once per iteration.
extern std::atomic<uint8_t> hashAge;
// floor((2^64 - 1) / hashSize), 0 before the first table exists.
extern uint64_t hashReciprocal;

// key mod hashSize. A division by a variable is slow, and a 64-bit one on a 32-bit processor
// is a library call: the quotient is estimated from the reciprocal (it comes out at most two
// below the true one) and the remainder corrected.
inline uint64_t HashSlot(uint64_t key) {
    if (hashReciprocal == 0) return key % hashSize;
#if defined(__SIZEOF_INT128__)
    uint64_t quotient = uint64_t((unsigned __int128)key * hashReciprocal >> 64);
#else
    uint64_t keyLow = uint32_t(key), keyHigh = key >> 32;
    uint64_t mLow = uint32_t(hashReciprocal), mHigh = hashReciprocal >> 32;
    uint64_t lowLow = keyLow * mLow, lowHigh = keyLow * mHigh, highLow = keyHigh * mLow;
    uint64_t middle = (lowLow >> 32) + uint32_t(lowHigh) + uint32_t(highLow);
    uint64_t quotient = keyHigh * mHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32);
#endif
    uint64_t slot = key - quotient * hashSize;
    while (slot >= hashSize) slot -= hashSize;
    return slot;
}

// Whether the processor has the prefetch instruction. Every 64-bit one has; the 32-bit build
// targets processors that may lack it, so the compiler emits none there and it is written out.
extern const bool hardwarePrefetch;

// Starts loading the slot of a key so that a probe that follows finds it in the cache. Forced
// inline: as a call of its own it counts as free of effects and the compiler drops it.
__attribute__((always_inline)) inline void PrefetchHash(uint64_t key) {
#if defined(__i386__)
    if (hardwarePrefetch) __asm__("prefetcht0 %0" : : "m"(hashEntries[HashSlot(key)]));
#else
    __builtin_prefetch(&hashEntries[HashSlot(key)]);
#endif
}

struct HashResize {
    uint64_t requested;
    uint64_t granted;  // fewer than requested when memory ran short
};
// A new empty table of about that many megabytes (at least one entry).
HashResize ResizeHash(double megabytes);
HashResize ResizeHashEntries(uint64_t count);
// A new table's pages are faulted in behind the caller's back; this waits until they are (the
// bench, timing the searches alone).
void AwaitHashPages();
// The table's size as the size line reckons it.
double HashMegabytes();
void StoreHash(const Position& pos, Move move, int depth, int score, int bound, int ply);
// The share of the table in use, in thousandths, from a sample of its first slots (a slot
// of key 0 counts as empty, as a fresh or cleared one is).
int HashFullPermille();
// Forgets every entry; the ordering tables of the searches are theirs to clear.
void ClearHash();
// True with entry filled in when the position's key check matches. The entry's move may still
// belong to another position (the check holds 32 bits of the key): the searches use it only
// to rank the move generated for the position that equals it.
bool FindHashEntry(const Position& pos, HashEntry& entry);
// The full-width search's probe: true with score set when the entry cuts the node off;
// hashMove is set from a matching entry in any case (0 otherwise).
bool ProbeHash(const Position& pos, int alpha, int beta, int depth, int ply, int& score,
               Move& hashMove);
