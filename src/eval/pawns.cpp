/*
 * Scores pawn structure and remembers the result in a table with one slot per index, so that
 * positions sharing a pawn hash do the work once. BuildEntry needs two passes: the first finds
 * each file's rearmost pawns of both colours, the second judges every pawn against those of its
 * own and the neighbouring files. Entries depend on pawns alone; shelter costs are therefore
 * stored for every file a king might stand on.
 */
#include "eval/pawns.h"

#include "board/bitboard.h"

int PawnPst[64];

namespace {

constexpr int DoubledPenalty = 15;
constexpr int IsolatedPenalty = 15;
constexpr int BackwardPenalty = 5;

// Cost of one shelter file by the row of its rearmost own pawn: nothing on the home rank,
// more the further it has gone, most for no pawn at all (row 0 for White, 7 for Black).
constexpr uint8_t ShelterCost[2][8] = {{3, 3, 3, 3, 2, 1, 0, 3}, {3, 0, 1, 2, 3, 3, 3, 3}};

// Files beside the board hold no pawn and cost 3. A white king on the a-file behind unmoved a and
// b pawns thus costs 3 + 0 + 0 = 3.
void AddShelterCosts(PawnEntry& entry) {
    int white[10], black[10];
    for (int i = 0; i < 10; ++i) {
        white[i] = ShelterCost[White][entry.files[i].whiteRear];
        black[i] = ShelterCost[Black][entry.files[i].blackRear];
    }
    for (int f = 0; f < 8; ++f) {
        entry.shelterCost[White][f] = uint8_t(white[f] + white[f + 1] + white[f + 2]);
        entry.shelterCost[Black][f] = uint8_t(black[f] + black[f + 1] + black[f + 2]);
    }
}

void ResetEntry(PawnEntry& entry, uint32_t key) {
    entry.key = key;
    for (PawnFile& file : entry.files) file = {0, 7};
    entry.score = 0;
    entry.whitePassed = 0;
    entry.blackPassed = 0;
}

void BuildEntry(PawnEntry& entry, const Position& pos) {
    ResetEntry(entry, pos.pawnHash);
    PawnFile* files = entry.files;
    for (Bitboard bb = pos.pieceBits[WhitePawn]; bb;) {
        Square s = PopLowestSquare(bb);
        int8_t& rear = files[FileOf(s) + 1].whiteRear;
        // White pawns advance towards row 0, so the largest row is the rearmost.
        if (RowOf(s) > rear) rear = int8_t(RowOf(s));
    }
    for (Bitboard bb = pos.pieceBits[BlackPawn]; bb;) {
        Square s = PopLowestSquare(bb);
        int8_t& rear = files[FileOf(s) + 1].blackRear;
        if (RowOf(s) < rear) rear = int8_t(RowOf(s));
    }

    int score = 0;
    for (Bitboard bb = pos.pieceBits[WhitePawn]; bb;) {
        Square s = PopLowestSquare(bb);
        int r = RowOf(s);
        const PawnFile& left = files[FileOf(s)];
        const PawnFile& own = files[FileOf(s) + 1];
        const PawnFile& right = files[FileOf(s) + 2];
        score += PawnPst[s];
        // A neighbour's black pawn level with this one or behind it does not matter: on row 3, a
        // rear of 3 passes and 2 does not. An empty file's 7 always passes.
        if (own.blackRear == 7 && r <= left.blackRear && r <= right.blackRear)
            entry.whitePassed |= SquareBit(s);
        // The rearmost pawn of a file goes free and each one in front of it pays.
        if (r != own.whiteRear) score -= DoubledPenalty;
        if (left.whiteRear == 0 && right.whiteRear == 0)
            score -= IsolatedPenalty;
        else if (left.whiteRear < r && right.whiteRear < r)
            score -= BackwardPenalty;
    }
    for (Bitboard bb = pos.pieceBits[BlackPawn]; bb;) {
        Square s = PopLowestSquare(bb);
        int r = RowOf(s);
        const PawnFile& left = files[FileOf(s)];
        const PawnFile& own = files[FileOf(s) + 1];
        const PawnFile& right = files[FileOf(s) + 2];
        score -= PawnPst[MirrorSquare(s)];
        if (own.whiteRear == 0 && r >= left.whiteRear && r >= right.whiteRear)
            entry.blackPassed |= SquareBit(s);
        if (r != own.blackRear) score += DoubledPenalty;
        if (left.blackRear == 7 && right.blackRear == 7)
            score += IsolatedPenalty;
        else if (left.blackRear > r && right.blackRear > r)
            score += BackwardPenalty;
    }
    entry.score = score;
    AddShelterCosts(entry);
}

}  // namespace

void ClearPawnTable(PawnTable& table) {
    for (PawnEntry& entry : table.entries) {
        // A cleared entry answers a probe whose pawn hash is 0 without being built, so its shelter
        // costs must be filled too: 9 for every file.
        ResetEntry(entry, 0);
        AddShelterCosts(entry);
    }
}

const PawnEntry& ProbePawnTable(PawnTable& table, const Position& pos) {
    // The mask picks a slot only because PawnTableSize is a power of two.
    PawnEntry& entry = table.entries[pos.pawnHash & (PawnTableSize - 1)];
    if (entry.key != pos.pawnHash) BuildEntry(entry, pos);
    return entry;
}
