#include "search/see.h"

#include "board/attacks.h"
#include "board/bitboard.h"

const int SeeValue[14] = {0, 0, 100, 100, 400, 400, 400, 400, 600, 600, 1200, 1200, 20000, 20000};

Bitboard AttackersTo(const Position& pos, Square sq, int side, Bitboard occupancy) {
    const Bitboard* pieces = pos.pieceBits;
    Bitboard diagonal = pieces[Bishop | side] | pieces[Queen | side];
    Bitboard straight = pieces[Rook | side] | pieces[Queen | side];
    Bitboard attackers = (PawnAttacks[sq][side ^ 1] & pieces[Pawn | side]) |
                         (KnightAttacks[sq] & pieces[Knight | side]) |
                         (KingAttacks[sq] & pieces[King | side]);
    if (diagonal & BishopRays[sq]) attackers |= BishopAttacks(sq, occupancy) & diagonal;
    if (straight & RookRays[sq]) attackers |= RookAttacks(sq, occupancy) & straight;
    return attackers & occupancy;
}

namespace {

// The least valuable piece of attackers (nonzero); among equals the first visited wins.
Square LeastValuableAttacker(const Position& pos, Bitboard attackers, int& value) {
    Square best = PopLowestSquare(attackers);
    value = SeeValue[pos.board[best]];
    while (attackers) {
        Square sq = PopLowestSquare(attackers);
        int v = SeeValue[pos.board[sq]];
        if (v < value) {
            value = v;
            best = sq;
        }
    }
    return best;
}

}  // namespace

int SeeSwap(const Position& pos, Square sq, int side, int standScore, int targetValue,
            Bitboard occupancy) {
    Bitboard attackers = AttackersTo(pos, sq, side, occupancy);
    if (!attackers) return standScore;
    int value;
    Square from = LeastValuableAttacker(pos, attackers, value);
    int reply = -SeeSwap(pos, sq, side ^ 1, -(standScore + targetValue), value,
                         occupancy & ~SquareBit(from));
    return reply > standScore ? reply : standScore;
}

int StaticExchange(const Position& pos, Move m, ExchangeForm form) {
    Square from = MoveFrom(m), to = MoveTo(m);
    PieceCode piece = MovePiece(m), promotion = MovePromotion(m);
    int side = ColourOf(piece);
    int gain = SeeValue[MoveCaptured(m)];
    if (promotion) gain += SeeValue[promotion] - 100;
    int standing = form == OrderingForm && promotion ? SeeValue[promotion] : SeeValue[piece];
    Bitboard occupancy = Occupied(pos) & ~SquareBit(from);
    Bitboard attackers = AttackersTo(pos, to, side ^ 1, occupancy);
    if (!attackers) return gain;
    int value;
    Square first = LeastValuableAttacker(pos, attackers, value);
    int result = SeeSwap(pos, to, side, gain - standing, value, occupancy & ~SquareBit(first));
    return result < gain ? result : gain;
}
