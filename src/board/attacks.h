// Attack tables, magic slider lookups and the attack queries built on them.
#pragma once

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
extern int BishopOffset[64], RookOffset[64];
extern Bitboard* BishopAttackTable;
extern Bitboard* RookAttackTable;

void InitAttackTables();

inline Bitboard BishopAttacks(Square sq, Bitboard occupancy) {
    return BishopAttackTable[BishopOffset[sq] +
                             int(((occupancy & BishopMask[sq]) * BishopMagic[sq]) >>
                                 (64 - BishopIndexBits[sq]))];
}
inline Bitboard RookAttacks(Square sq, Bitboard occupancy) {
    return RookAttackTable[RookOffset[sq] + int(((occupancy & RookMask[sq]) * RookMagic[sq]) >>
                                                (64 - RookIndexBits[sq]))];
}
inline Bitboard QueenAttacks(Square sq, Bitboard occupancy) {
    return BishopAttacks(sq, occupancy) | RookAttacks(sq, occupancy);
}

bool IsAttacked(const Position& pos, Square sq, int byColour);
inline bool InCheck(const Position& pos) {
    return IsAttacked(pos, pos.kingSquare[pos.sideToMove], pos.sideToMove ^ 1);
}
