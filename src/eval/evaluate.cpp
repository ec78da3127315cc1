/*
 * Scores a position in centipawns by adding piece, pawn and king terms to the material balance.
 * Evaluate first tries material alone against the window, and only when that does not settle it
 * fetches the pawn entry, whose passed pawns, rearmost pawns and shelter costs the helpers then
 * read. Sums are kept from White's side until the last return. Row 0 is Black's home rank and row
 * 7 White's. InitEvalTables must run before the first evaluation, since the derived tables start
 * as zeros.
 */
#include "eval/evaluate.h"

#include <cstdlib>

#include "board/attacks.h"
#include "board/bitboard.h"
#include "eval/pawns.h"

int KnightPst[64];
int BishopPst[64];
int KingMiddlePst[64];
int KingEndPst[64];
int BishopMobility[14];
int RookMobility[15];
int QueenKingDistance[15];
int KingShelter[10];

// clang-format off
const int KnightOutpost[64] = {
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 1, 1, 0, 0, 0,
    0, 0, 1, 1, 1, 1, 0, 0,
    0, 1, 1, 1, 1, 1, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
};

namespace {

// Each unit becomes ten centipawns in InitEvalTables. The first line is row 0, where White's pawns
// promote.
const int PawnBase[64] = {
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 2, 2, 0, 0, 0,
    0, 0, 1, 2, 2, 1, 0, 0,
    0, 0, 1, 2, 2, 1, 0, 0,
    0, 0, 1, 1, 1, 1, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
};
// clang-format on

// Twice the closeness to the centre of a file or a rank: -1.5, -0.5, 0.5, 1.5, 1.5, ...
const int DoubledCentreLine[8] = {-3, -1, 1, 3, 3, 1, -1, -3};

// The king's shelter penalty in eighteenths of a pawn, an S-curve over the nine cost points.
const int ShelterEighteenths[10] = {0, 1, 2, 4, 7, 11, 14, 16, 17, 18};

constexpr int PassedStep = 20;
constexpr int OutpostBonus = 10;
constexpr int SeventhRankBonus = 20;
constexpr int FileWithoutOwnPawnBonus = 10;

// Both terms are odd, so their sum is even and the halving exact. The result runs from -3 in a
// corner to 3 on the four centre squares.
int CentreBase(Square s) {
    return (DoubledCentreLine[FileOf(s)] + DoubledCentreLine[RowOf(s)]) / 2;
}

// Value of a bishop or rook mobility curve: a runs from -1 (no square) to 1 (all squares).
int MobilityCurve(double a, double scale) {
    // Each further square adds less than the one before. With scale 30, a = -1 gives -30, a = 0
    // gives 15 and a = 1 gives 30; the cast cuts fractions towards zero.
    return int((-0.5 * a * a + 0.5 + a) * scale);
}

// A passed pawn earns PassedStep for each row it has left behind, and as much again when the other
// side has only king and pawns and its king stands outside the pawn's square. A white pawn on row
// 3 earns 80, then another 80 with White to move, or 60 with Black to move, as it is judged from
// row 4.
int PassedPawns(const Position& pos, const PawnEntry& pawns) {
    int score = 0;
    bool pawnEnding[2] = {pos.phaseMaterial[White] == 0, pos.phaseMaterial[Black] == 0};
    for (Bitboard bb = pawns.whitePassed; bb;) {
        Square s = PopLowestSquare(bb);
        score += PassedStep * (7 - RowOf(s));
        if (pawnEnding[Black]) {
            // The defender to move gains a tempo: judge the race from one row further back
            // (a set-up position may hold a pawn on its own first rank, with no row behind).
            Square t = (pos.sideToMove == Black && RowOf(s) < 7) ? s + 8 : s;
            if (!(PassedPawnSquare[t][White] & SquareBit(pos.kingSquare[Black])))
                score += PassedStep * (7 - RowOf(t));
        }
    }
    // For Black the row number itself is the distance gone, and one row back is s - 8.
    for (Bitboard bb = pawns.blackPassed; bb;) {
        Square s = PopLowestSquare(bb);
        score -= PassedStep * RowOf(s);
        if (pawnEnding[White]) {
            Square t = (pos.sideToMove == White && RowOf(s) > 0) ? s - 8 : s;
            if (!(PassedPawnSquare[t][Black] & SquareBit(pos.kingSquare[White])))
                score -= PassedStep * RowOf(t);
        }
    }
    return score;
}

// Mobility counts every attacked square, those held by the side's own pieces included. Black's
// pieces use the same tables at the mirrored square, with the sign turned.
int Pieces(const Position& pos, const PawnEntry& pawns) {
    const Bitboard occupied = Occupied(pos);
    const PawnFile* files = pawns.files;
    int score = 0;
    for (Bitboard bb = pos.pieceBits[WhiteKnight]; bb;) {
        Square s = PopLowestSquare(bb);
        score += KnightPst[s];
        // The squares a black pawn on s would attack are those from which a white pawn guards s.
        if (KnightOutpost[s] && (PawnAttacks[s][Black] & pos.pieceBits[WhitePawn]))
            score += OutpostBonus;
    }
    for (Bitboard bb = pos.pieceBits[BlackKnight]; bb;) {
        Square s = PopLowestSquare(bb);
        score -= KnightPst[MirrorSquare(s)];
        if (KnightOutpost[MirrorSquare(s)] && (PawnAttacks[s][White] & pos.pieceBits[BlackPawn]))
            score -= OutpostBonus;
    }
    for (Bitboard bb = pos.pieceBits[WhiteBishop]; bb;) {
        Square s = PopLowestSquare(bb);
        score += BishopPst[s] + BishopMobility[PopCount(BishopAttacks(s, occupied))];
    }
    for (Bitboard bb = pos.pieceBits[BlackBishop]; bb;) {
        Square s = PopLowestSquare(bb);
        score -= BishopPst[MirrorSquare(s)] + BishopMobility[PopCount(BishopAttacks(s, occupied))];
    }
    for (Bitboard bb = pos.pieceBits[WhiteRook]; bb;) {
        Square s = PopLowestSquare(bb);
        score += RookMobility[PopCount(RookAttacks(s, occupied))];
        if (RowOf(s) == 1) score += SeventhRankBonus;
        // The file index is shifted by one because entry 0 stands for the file beside the board. A
        // rear of 0 means no white pawn on the file.
        if (files[FileOf(s) + 1].whiteRear == 0) score += FileWithoutOwnPawnBonus;
    }
    for (Bitboard bb = pos.pieceBits[BlackRook]; bb;) {
        Square s = PopLowestSquare(bb);
        score -= RookMobility[PopCount(RookAttacks(s, occupied))];
        if (RowOf(s) == 6) score -= SeventhRankBonus;
        if (files[FileOf(s) + 1].blackRear == 7) score -= FileWithoutOwnPawnBonus;
    }
    const Square kings[2] = {pos.kingSquare[White], pos.kingSquare[Black]};
    for (Bitboard bb = pos.pieceBits[WhiteQueen]; bb;) {
        Square s = PopLowestSquare(bb);
        // The sum of row and file distances runs from 0 to 14, which the table's 15 entries cover.
        score += QueenKingDistance[abs(RowOf(s) - RowOf(kings[Black])) +
                                   abs(FileOf(s) - FileOf(kings[Black]))];
    }
    for (Bitboard bb = pos.pieceBits[BlackQueen]; bb;) {
        Square s = PopLowestSquare(bb);
        score -= QueenKingDistance[abs(RowOf(s) - RowOf(kings[White])) +
                                   abs(FileOf(s) - FileOf(kings[White]))];
    }
    return score;
}

// Each king's middle-game and ending values are mixed by the opponent's phase material: 32 gives
// the middle-game value alone, 0 the ending value alone. A white king in a corner with pB 16 gets
// 30 * 16 / 32 = 15 and 16 * -40 / 32 = -20, so -5 before shelter.
int Kings(const Position& pos, const PawnEntry& pawns) {
    const int pW = pos.phaseMaterial[White];
    const int pB = pos.phaseMaterial[Black];
    const Square w = pos.kingSquare[White];
    const Square b = MirrorSquare(pos.kingSquare[Black]);
    int score = KingMiddlePst[w] * pB / 32;
    score += (32 - pB) * KingEndPst[w] / 32;
    // KingShelter holds zero or negative values, so adding it lowers White's score. The penalty
    // fades as Black's pieces leave the board.
    score += KingShelter[pawns.shelterCost[White][FileOf(w)]] * pB / 32;

    score -= KingMiddlePst[b] * pW / 32;
    score -= (32 - pW) * KingEndPst[b] / 32;
    score -= KingShelter[pawns.shelterCost[Black][FileOf(b)]] * pW / 32;
    return score;
}

}  // namespace

// Integer division cuts towards zero, so opposite centre values give opposite bonuses: a bishop
// gets 6, 13 and 20 for v = 1, 2 and 3, and -6 for -1.
void InitEvalTables() {
    for (Square s = 0; s < 64; ++s) {
        int p = PawnBase[s];
        int v = CentreBase(s);
        PawnPst[s] = 20 * p / 2;
        KnightPst[s] = 30 * v / 3;
        BishopPst[s] = 20 * v / 3;
        KingMiddlePst[s] = -40 * v / 4;
        KingEndPst[s] = 40 * v / 3;
    }
    for (int j = 0; j < 14; ++j) BishopMobility[j] = MobilityCurve((j - 6.5) / 6.5, 45);
    for (int k = 0; k < 15; ++k) RookMobility[k] = MobilityCurve((k - 7) / 7.0, 30);
    // Falls evenly from 80 at distance 0 through 40 at 7 to 0 at 14.
    for (int d = 0; d < 15; ++d) QueenKingDistance[d] = (560 - 40 * d) / 7;
    // Four cost points give -100 * 7 / 18 = -38, nine the full -100.
    for (int i = 0; i < 10; ++i) KingShelter[i] = -100 * ShelterEighteenths[i] / 18;
}

int Evaluate(const Position& pos, PawnTable& pawnTable, int alpha, int beta) {
    int m = pos.material[White] - pos.material[Black];
    if (pos.pieceCount[WhiteBishop] == 2) m += BishopPairBonus;
    if (pos.pieceCount[BlackBishop] == 2) m -= BishopPairBonus;

    // Written without alpha - margin and beta + margin so that no window can overflow.
    const int e = pos.sideToMove == White ? m : -m;
    // What comes back here is the window's bound, not a score. With alpha 200 and e = 40, 190 does
    // not pass alpha and 200 is returned.
    if (e + LazyMargin <= alpha) return alpha;
    if (e - LazyMargin >= beta) return beta;

    // The reference points into the caller's table, so it holds only until another probe rebuilds
    // that slot.
    const PawnEntry& pawns = ProbePawnTable(pawnTable, pos);
    int t = m + pawns.score + PassedPawns(pos, pawns) + Pieces(pos, pawns) + Kings(pos, pawns);

    // Without pawns and with at most one minor piece a side cannot win.
    if (pos.pieceCount[WhitePawn] == 0 && pos.phaseMaterial[White] < 5 && t > 0) t = 0;
    // Both limits test t from White's side, so they must come before the sign is turned for the
    // side to move.
    if (pos.pieceCount[BlackPawn] == 0 && pos.phaseMaterial[Black] < 5 && t < 0) t = 0;
    return pos.sideToMove == White ? t : -t;
}
