/*
 * Turns the squares of a position's pieces into one number, and builds the lookup tables this
 * needs. InitTableIndexing has to run first, because SetPieceGroups and PositionIndex both read
 * what it fills. SetPieceGroups then settles, for one stream, how the pieces split into groups and
 * the factor of each group. PositionIndex moves the squares to the canonical corner, numbers each
 * group within its own range and sums number times factor. With leading pawns it expects the order
 * LeadPawnFile leaves, where the first square is the pawn that decides the mirroring.
 */
#include "syzygy/tableindex.h"

#include <algorithm>

uint64_t Binomial[MaxTablePieces + 1][65];

namespace {

// Positive above the a1-h8 diagonal, negative below, 0 on it.
constexpr int AboveDiagonal(int sq) {
    return TableRank(sq) - TableFile(sq);
}
// Swaps the low three bits with the high three, so file and rank trade places: b1 (1) becomes a2
// (8).
constexpr int FlipDiagonal(int sq) {
    return ((sq >> 3) | (sq << 3)) & 63;
}

// The leading pawn's order: a2 47, h2 46, a3 45 ... with the highest leading.
int PawnRank[64];
// Where the positions of a leading group start, by its pawns and its lead pawn's square, and
// how many there are for each of its files.
uint64_t LeadPawnStart[MaxTablePieces][64];
uint64_t LeadPawnPositions[MaxTablePieces][4];
// The 28 squares below the diagonal; the ten of the a1-d1-d4 triangle, its diagonal last.
int BelowDiagonalIndex[64];
int TriangleIndex[64];
// The 462 placings of two kings, the first in the triangle (on its diagonal: the second not
// above the long diagonal).
int KingPairIndex[10][64];

// Split by the first of the three pieces that is off the diagonal: the first piece 6 * 63 * 62,
// the second 4 * 28 * 62, the third 4 * 7 * 28, none 4 * 7 * 6; that is 23436 + 6944 + 784 + 168.
constexpr uint64_t UniqueLeadPositions = 31332;
constexpr uint64_t KingPairPositions = 462;

bool Adjacent(int a, int b) {
    int files = TableFile(a) - TableFile(b), ranks = TableRank(a) - TableRank(b);
    return files >= -1 && files <= 1 && ranks >= -1 && ranks <= 1;
}

}  // namespace

void InitTableIndexing() {
    for (int k = 0; k <= MaxTablePieces; ++k) {
        for (int n = 0; n <= 64; ++n) {
            // Pascal's rule; entries with n below k come out 0, so a piece on the lowest squares
            // adds nothing to a combination's number.
            Binomial[k][n] = k == 0 ? 1 : n == 0 ? 0 : Binomial[k - 1][n - 1] + Binomial[k][n - 1];
        }
    }

    int code = 0;
    for (int sq = 0; sq < 64; ++sq) {
        if (AboveDiagonal(sq) < 0) BelowDiagonalIndex[sq] = code++;
    }
    code = 0;
    for (int sq = 0; sq < 64; ++sq) {
        if (AboveDiagonal(sq) < 0 && TableFile(sq) <= 3 && TableRank(sq) <= 3)
            TriangleIndex[sq] = code++;
    }
    for (int sq = 0; sq < 64; ++sq) {
        if (AboveDiagonal(sq) == 0 && TableFile(sq) <= 3) TriangleIndex[sq] = code++;
    }

    code = 0;
    int bothOnDiagonal[64][2], diagonalPairs = 0;
    for (int first = 0; first < 10; ++first) {
        for (int k = 0; k < 64; ++k) {
            if (!(TableFile(k) <= 3 && TableRank(k) <= 3 && AboveDiagonal(k) <= 0)) continue;
            // Codes are handed out in sequence, so the first king's squares must be visited in
            // TriangleIndex order (b1, c1, d1, c2, d2, d3, a1, b2, c3, d4), not in board order.
            if (TriangleIndex[k] != first) continue;
            for (int other = 0; other < 64; ++other) {
                KingPairIndex[first][other] = -1;
            }
            for (int other = 0; other < 64; ++other) {
                if (Adjacent(k, other)) continue;
                if (AboveDiagonal(k) == 0 && AboveDiagonal(other) > 0) continue;
                if (AboveDiagonal(k) == 0 && AboveDiagonal(other) == 0) {
                    // Pairs with both kings on the diagonal wait here and take the last codes,
                    // after all other pairs.
                    bothOnDiagonal[diagonalPairs][0] = first;
                    bothOnDiagonal[diagonalPairs++][1] = other;
                } else {
                    KingPairIndex[first][other] = code++;
                }
            }
        }
    }
    for (int i = 0; i < diagonalPairs; ++i) {
        KingPairIndex[bothOnDiagonal[i][0]][bothOnDiagonal[i][1]] = code++;
    }

    int rank = 47;
    for (int sq = 8; sq < 56; ++sq) PawnRank[sq] = 0;
    for (int file = 0; file < 4; ++file) {
        for (int leadPawns = 1; leadPawns < MaxTablePieces; ++leadPawns) {
            uint64_t start = 0;
            for (int row = 1; row <= 6; ++row) {
                int sq = 8 * row + file;
                if (leadPawns == 1) {
                    PawnRank[sq] = rank--;
                    PawnRank[sq ^ 7] = rank--;
                }
                LeadPawnStart[leadPawns][sq] = start;
                // Adds the ways to put the other leading pawns on squares ranked below this one.
                // With two pawns a2 leaves 47 squares and a3 45, so a3 starts at 47 and a4 at 92.
                // The pass for one pawn must come first, as it fills PawnRank for this file.
                start += Binomial[leadPawns - 1][PawnRank[sq]];
            }
            LeadPawnPositions[leadPawns][file] = start;
        }
    }
}

bool SetPieceGroups(PieceGroups& groups, int order, int order2, int file) {
    int n = 0;
    int leadLength = groups.leadPawns ? groups.leadPawns : groups.uniqueLead ? 3 : 2;
    groups.length[0] = uint8_t(leadLength);
    for (int i = leadLength; i < groups.pieceCount; ++i) {
        if (i == leadLength || groups.pieces[i] != groups.pieces[i - 1]) {
            groups.length[++n] = 1;
        } else {
            groups.length[n] += 1;
        }
    }
    groups.groupCount = n + 1;
    groups.length[groups.groupCount] = 0;

    int next = groups.otherPawns ? 2 : 1;
    int freeSquares = 64 - groups.length[0] - (groups.otherPawns ? groups.length[1] : 0);
    uint64_t positions = 1;
    bool leadPlaced = false, otherPlaced = !groups.otherPawns;
    // Each slot k takes one group, whose factor is the product of the group sizes placed before
    // it. Two kings leading and a pair of rooks, with order 0: the kings get factor 1, the rooks
    // 462, and the stream holds 462 * 1891 positions; with order 1 the rooks get 1 and the kings
    // 1891.
    for (int k = 0; next < groups.groupCount || k == order || k == order2; ++k) {
        if (k == order) {
            if (leadPlaced) return false;
            leadPlaced = true;
            groups.factor[0] = positions;
            positions *= groups.leadPawns    ? LeadPawnPositions[groups.leadPawns][file]
                         : groups.uniqueLead ? UniqueLeadPositions
                                             : KingPairPositions;
        } else if (k == order2) {
            if (otherPlaced) return false;
            otherPlaced = true;
            groups.factor[1] = positions;
            positions *= Binomial[groups.length[1]][48 - groups.length[0]];
        } else {
            if (next >= groups.groupCount) return false;
            groups.factor[next] = positions;
            positions *= Binomial[groups.length[next]][freeSquares];
            freeSquares -= groups.length[next++];
        }
    }
    groups.factor[groups.groupCount] = positions;
    // An order beyond the last slot ends the loop with the lead unplaced, and order2 equal to
    // order leaves the other pawns unplaced.
    return leadPlaced && otherPlaced;
}

int LeadPawnFile(uint8_t squares[], int leadPawns) {
    for (int i = 1; i < leadPawns; ++i) {
        if (PawnRank[squares[i]] > PawnRank[squares[0]]) std::swap(squares[0], squares[i]);
    }
    int file = TableFile(squares[0]);
    return file < 4 ? file : 7 - file;
}

uint64_t PositionIndex(const PieceGroups& groups, uint8_t squares[]) {
    const int count = groups.pieceCount;
    if (TableFile(squares[0]) > 3) {
        for (int i = 0; i < count; ++i) squares[i] ^= 7;
    }

    uint64_t index;
    if (groups.leadPawns) {
        const int lead = groups.leadPawns;
        std::sort(squares + 1, squares + lead,
                  [](uint8_t a, uint8_t b) { return PawnRank[a] < PawnRank[b]; });
        index = LeadPawnStart[lead][squares[0]];
        for (int i = 1; i < lead; ++i) index += Binomial[i][PawnRank[squares[i]]];
    } else {
        if (TableRank(squares[0]) > 3) {
            for (int i = 0; i < count; ++i) squares[i] ^= 56;
        }
        for (int i = 0; i < groups.length[0]; ++i) {
            if (AboveDiagonal(squares[i]) == 0) continue;
            // Squares before i lie on the diagonal and would not change, so the flip starts at i.
            // The first leading piece off the diagonal decides it for the whole position.
            if (AboveDiagonal(squares[i]) > 0) {
                for (int j = i; j < count; ++j) squares[j] = uint8_t(FlipDiagonal(squares[j]));
            }
            break;
        }
        if (groups.uniqueLead) {
            int s0 = squares[0], s1 = squares[1], s2 = squares[2];
            // A later piece cannot stand on an earlier one's square, so its number drops by one
            // for each earlier piece below it; this keeps the range at 63, then 62, without gaps.
            int below1 = s1 > s0, below2 = (s2 > s0) + (s2 > s1);
            if (AboveDiagonal(s0)) {
                index = (uint64_t(TriangleIndex[s0]) * 63 + (s1 - below1)) * 62 + (s2 - below2);
            } else if (AboveDiagonal(s1)) {
                index = (6 * 63 + uint64_t(TableRank(s0)) * 28 + BelowDiagonalIndex[s1]) * 62 +
                        (s2 - below2);
            } else if (AboveDiagonal(s2)) {
                index = 6 * 63 * 62 + 4 * 28 * 62 + uint64_t(TableRank(s0)) * 7 * 28 +
                        (TableRank(s1) - below1) * 28 + BelowDiagonalIndex[s2];
            } else {
                index = 6 * 63 * 62 + 4 * 28 * 62 + 4 * 7 * 28 + uint64_t(TableRank(s0)) * 7 * 6 +
                        (TableRank(s1) - below1) * 6 + (TableRank(s2) - below2);
            }
        } else {
            index = uint64_t(KingPairIndex[TriangleIndex[squares[0]]][squares[1]]);
        }
    }
    index *= groups.factor[0];

    // Each later group: its squares in ascending order, each counted without the squares of
    // the groups before it that lie below it (the other side's pawns without the first rank).
    int start = groups.length[0];
    bool pawnGroup = groups.otherPawns;
    for (int g = 1; g < groups.groupCount; ++g) {
        const int length = groups.length[g];
        std::sort(squares + start, squares + start + length);
        uint64_t combination = 0;
        for (int i = 0; i < length; ++i) {
            int sq = squares[start + i], below = 0;
            for (int j = 0; j < start; ++j) below += squares[j] < sq;
            // Sorted squares give each set one number: reduced squares 3 and 5 yield 3 + 10 = 13.
            // The reduction matches the square counts SetPieceGroups multiplied by.
            combination += Binomial[i + 1][sq - below - (pawnGroup ? 8 : 0)];
        }
        pawnGroup = false;
        index += combination * groups.factor[g];
        start += length;
    }
    return index;
}
