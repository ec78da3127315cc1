// Bit scanning and counting.
#pragma once

#include "board/types.h"

// Set by InitBitCounting when the processor has a population-count instruction; both ways of
// counting give the same numbers.
extern bool hardwarePopCount;

void InitBitCounting();

// On 32-bit registers a bitboard is two words, and 64-bit bit tricks become library calls or
// long sequences: there the work is done on the halves.
constexpr bool NarrowRegisters = sizeof(void*) == 4;

// The square of the least significant set bit (the highest-numbered square); bb must be nonzero.
// Every x86 processor has the bit-scan instruction this becomes.
inline Square LowestSquare(Bitboard bb) {
    if constexpr (NarrowRegisters) {
        uint32_t low = uint32_t(bb);
        return low ? 63 - __builtin_ctz(low) : 31 - __builtin_ctz(uint32_t(bb >> 32));
    }
    return 63 - __builtin_ctzll(bb);
}

inline Square PopLowestSquare(Bitboard& bb) {
    Square sq = LowestSquare(bb);
    bb &= bb - 1;
    return sq;
}

inline int PortablePopCount(Bitboard bb) {
    bb = (bb & 0x5555555555555555ULL) + ((bb >> 1) & 0x5555555555555555ULL);
    bb = (bb & 0x3333333333333333ULL) + ((bb >> 2) & 0x3333333333333333ULL);
    bb = (bb & 0x0F0F0F0F0F0F0F0FULL) + ((bb >> 4) & 0x0F0F0F0F0F0F0F0FULL);
    bb = (bb & 0x00FF00FF00FF00FFULL) + ((bb >> 8) & 0x00FF00FF00FF00FFULL);
    uint32_t halves = uint32_t(bb) + uint32_t(bb >> 32);
    return int((halves + (halves >> 16)) & 0xFF);
}

// The instruction is written out: the build targets processors without it, so the compiler
// may not emit it, and the choice is made at run time.
inline int PopCount(Bitboard bb) {
#if defined(__x86_64__)
    if (hardwarePopCount) {
        uint64_t count;
        __asm__("popcntq %1, %0" : "=r"(count) : "rm"(bb) : "cc");
        return int(count);
    }
#elif defined(__i386__)
    if (hardwarePopCount) {
        uint32_t low, high;
        __asm__("popcntl %1, %0" : "=r"(low) : "rm"(uint32_t(bb)) : "cc");
        __asm__("popcntl %1, %0" : "=r"(high) : "rm"(uint32_t(bb >> 32)) : "cc");
        return int(low + high);
    }
#endif
    return PortablePopCount(bb);
}
