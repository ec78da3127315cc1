// The pawn-structure cache: per pawn key, the rearmost pawn of each file, the structure
// score and the passed pawns.
#pragma once

#include <cstdint>

#include "board/position.h"

constexpr int PawnTableSize = 8192;

// The square bonus of a pawn, filled by InitEvalTables; from White's side.
extern int PawnPst[64];

// Index 0 and 9 are the files beside the board; board file f is index f + 1.
struct PawnFile {
    int8_t whiteRear;  // largest row of a white pawn, 0 when there is none
    int8_t blackRear;  // smallest row of a black pawn, 7 when there is none
};

// One cache line.
struct alignas(64) PawnEntry {
    uint32_t key;
    int32_t score;  // from White's side
    PawnFile files[10];
    // By colour and the file of its king: the shelter cost points of that file and the two
    // beside it, 0 to 9.
    uint8_t shelterCost[2][8];
    Bitboard whitePassed;
    Bitboard blackPassed;
};

// One per search thread, which alone reads and writes it.
struct PawnTable {
    PawnEntry entries[PawnTableSize];
};

// Puts every entry back to the record of a position without pawns.
void ClearPawnTable(PawnTable& table);
// The entry for the position's pawn structure, rebuilt (always replacing) unless the full key
// matches.
const PawnEntry& ProbePawnTable(PawnTable& table, const Position& pos);
