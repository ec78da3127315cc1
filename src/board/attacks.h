// Attack tables, magic slider lookups and the attack queries built on them.
#pragma once

#include "board/bitboard.h"
#include "board/position.h"
#include "board/types.h"

extern Bitboard KnightAttacks[64];
extern Bitboard KingAttacks[64];
extern Bitboard PawnAttacks[64][2];
extern Bitboard BishopRays[64];
extern Bitboard RookRays[64];
extern Bitboard Between[64][64];
extern Bitboard PassedPawnSquare[64][2];

extern Bitboard BishopMask[64], RookMask[64];
extern int BishopIndexBits[64], RookIndexBits[64];
extern const uint64_t BishopMagic[64], RookMagic[64];
// The numbers for the folded index (printed by tools/find_magics.cpp).
extern const uint64_t FoldedBishopMagic[64], FoldedRookMagic[64];
extern int BishopOffset[64], RookOffset[64];
extern Bitboard* BishopAttackTable;
extern Bitboard* RookAttackTable;

void InitAttackTables();

// The slot of an occupancy, already reduced to the relevant squares, from two 32-bit products:
// on 32-bit registers one 64-bit product takes three multiplications.
inline int FoldedMagicIndex(Bitboard relevant, uint64_t magic, int bits) {
    uint32_t low = uint32_t(relevant) * uint32_t(magic);
    uint32_t high = uint32_t(relevant >> 32) * uint32_t(magic >> 32);
    return int((low ^ high) >> (32 - bits));
}

// The numbers and the index this build uses.
inline constexpr const uint64_t* BishopMagicInUse =
    NarrowRegisters ? FoldedBishopMagic : BishopMagic;
inline constexpr const uint64_t* RookMagicInUse = NarrowRegisters ? FoldedRookMagic : RookMagic;
inline int MagicIndex(Bitboard relevant, uint64_t magic, int bits) {
    if constexpr (NarrowRegisters) return FoldedMagicIndex(relevant, magic, bits);
    return int((relevant * magic) >> (64 - bits));
}

inline Bitboard BishopAttacks(Square sq, Bitboard occupancy) {
    return BishopAttackTable[BishopOffset[sq] + MagicIndex(occupancy & BishopMask[sq],
                                                           BishopMagicInUse[sq],
                                                           BishopIndexBits[sq])];
}
inline Bitboard RookAttacks(Square sq, Bitboard occupancy) {
    return RookAttackTable[RookOffset[sq] + MagicIndex(occupancy & RookMask[sq], RookMagicInUse[sq],
                                                       RookIndexBits[sq])];
}
inline Bitboard QueenAttacks(Square sq, Bitboard occupancy) {
    return BishopAttacks(sq, occupancy) | RookAttacks(sq, occupancy);
}

bool IsAttacked(const Position& pos, Square sq, int byColour);
inline bool InCheck(const Position& pos) {
    return IsAttacked(pos, pos.kingSquare[pos.sideToMove], pos.sideToMove ^ 1);
}
