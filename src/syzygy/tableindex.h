// Where a position lies in a table: its pieces' squares, brought by the board's symmetries to
// the table's canonical corner, numbered group by group.
#pragma once

#include <cstdint>

constexpr int MaxTablePieces = 7;

// Tables number their squares a1 = 0, b1 = 1 ... h8 = 63 (the engine's run from a8) and code
// a piece as its kind (pawn 1, knight 2, bishop 3, rook 4, queen 5, king 6) plus 8 for the
// side named second.
constexpr int TableKing = 6;
constexpr int TablePawn = 1;

constexpr int TableFile(int sq) {
    return sq & 7;
}
constexpr int TableRank(int sq) {
    return sq >> 3;
}

// How one value stream of a table numbers its positions: the pieces in the order it places
// them, split into groups of equal pieces (the leading group aside), each group's factor.
struct PieceGroups {
    uint8_t pieces[MaxTablePieces];
    uint8_t length[MaxTablePieces + 1];   // pieces in each group, 0 after the last
    uint64_t factor[MaxTablePieces + 1];  // after the last group: the positions in the stream
    int groupCount;
    int pieceCount;
    int leadPawns;    // pawns of the leading group; 0 in a table without pawns
    bool otherPawns;  // the second group holds the other side's pawns
    bool uniqueLead;  // without pawns: three pieces lead (else the two kings)
};

// Binomial[k][n] = n choose k.
extern uint64_t Binomial[MaxTablePieces + 1][65];

void InitTableIndexing();

// Splits groups.pieces (pieceCount of them, leadPawns, otherPawns and uniqueLead set) into
// groups and numbers them in the order the two nibbles of the file give (order2 0xF without
// other pawns), for leading pawns on the given file (0 = a/h ... 3 = d/e). False when the
// order names no group or names one twice.
bool SetPieceGroups(PieceGroups& groups, int order, int order2, int file);

// Puts the leading pawn (nearest the a or h file, then lowest) first of the leadPawns
// squares and returns its file counted from the nearer edge.
int LeadPawnFile(uint8_t squares[], int leadPawns);

// The index of the squares, given in the order of groups.pieces; they are rearranged.
uint64_t PositionIndex(const PieceGroups& groups, uint8_t squares[]);
