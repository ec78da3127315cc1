// Bit scanning and counting without processor bit-scan instructions.
#pragma once

#include "board/types.h"

extern const int BitScanTable[64];

// The square of the least significant set bit (the highest-numbered square); bb must be nonzero.
inline Square LowestSquare(Bitboard bb) {
    Bitboard x = bb ^ (bb - 1);
    uint32_t folded = uint32_t(x ^ (x >> 32));
    return BitScanTable[(folded * 0x78291ACFu) >> 26];
}

inline Square PopLowestSquare(Bitboard& bb) {
    Square sq = LowestSquare(bb);
    bb &= bb - 1;
    return sq;
}

inline int PopCount(Bitboard bb) {
    bb = (bb & 0x5555555555555555ULL) + ((bb >> 1) & 0x5555555555555555ULL);
    bb = (bb & 0x3333333333333333ULL) + ((bb >> 2) & 0x3333333333333333ULL);
    bb = (bb & 0x0F0F0F0F0F0F0F0FULL) + ((bb >> 4) & 0x0F0F0F0F0F0F0F0FULL);
    bb = (bb & 0x00FF00FF00FF00FFULL) + ((bb >> 8) & 0x00FF00FF00FF00FFULL);
    uint32_t halves = uint32_t(bb) + uint32_t(bb >> 32);
    return int((halves + (halves >> 16)) & 0xFF);
}
