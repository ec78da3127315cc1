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

// The exchange works on the attackers of both sides at once: taking a piece out of the
// occupancy can only uncover a slider behind it on the same line, so only the lookup along
// that line is redone.
struct Exchange {
    const Position& pos;
    Square sq;
    Bitboard occupancy;
    Bitboard attackers;  // of both sides, within occupancy
    Bitboard diagonal, straight;

    // all: the attackers of both sides on target within occ.
    Exchange(const Position& p, Square target, Bitboard occ, Bitboard all)
        : pos(p), sq(target), occupancy(occ), attackers(all) {
        const Bitboard* pieces = pos.pieceBits;
        diagonal =
            pieces[WhiteBishop] | pieces[BlackBishop] | pieces[WhiteQueen] | pieces[BlackQueen];
        straight = pieces[WhiteRook] | pieces[BlackRook] | pieces[WhiteQueen] | pieces[BlackQueen];
    }

    // The least valuable attacker of side (there must be one) and its value: the lowest bit
    // of the cheapest kind present, knights and bishops counting alike.
    Square LeastValuable(int side, int& value) const {
        const Bitboard* pieces = pos.pieceBits;
        Bitboard mine = attackers & pos.colourBits[side];
        Bitboard kind = mine & pieces[Pawn | side];
        value = SeeValue[Pawn];
        if (!kind) {
            kind = mine & (pieces[Knight | side] | pieces[Bishop | side]);
            value = SeeValue[Knight];
        }
        if (!kind) {
            kind = mine & pieces[Rook | side];
            value = SeeValue[Rook];
        }
        if (!kind) {
            kind = mine & pieces[Queen | side];
            value = SeeValue[Queen];
        }
        if (!kind) {
            kind = mine;
            value = SeeValue[King];
        }
        return LowestSquare(kind);
    }

    void Remove(Square from) {
        Bitboard bit = SquareBit(from);
        occupancy &= ~bit;
        attackers &= ~bit;
        if (bit & BishopRays[sq]) attackers |= BishopAttacks(sq, occupancy) & diagonal & occupancy;
        if (bit & RookRays[sq]) attackers |= RookAttacks(sq, occupancy) & straight & occupancy;
    }

    bool HasAttacker(int side) const { return attackers & pos.colourBits[side]; }

    // Side captures or stops, each side in turn taking with its least valuable piece; the
    // best result for side, as the recursive definition gives it.
    int Swap(int side, int standScore, int targetValue) {
        int stands[34];
        int depth = 0;
        while (HasAttacker(side) && depth < 34) {
            stands[depth++] = standScore;
            int value;
            Square from = LeastValuable(side, value);
            standScore = -(standScore + targetValue);
            targetValue = value;
            side ^= 1;
            Remove(from);
        }
        int result = standScore;
        while (depth > 0) {
            int stand = stands[--depth];
            result = -result > stand ? -result : stand;
        }
        return result;
    }
};

}  // namespace

int SeeSwap(const Position& pos, Square sq, int side, int standScore, int targetValue,
            Bitboard occupancy) {
    Bitboard all = AttackersTo(pos, sq, White, occupancy) | AttackersTo(pos, sq, Black, occupancy);
    Exchange exchange(pos, sq, occupancy, all);
    return exchange.Swap(side, standScore, targetValue);
}

int StaticExchange(const Position& pos, Move m, ExchangeForm form) {
    Square from = MoveFrom(m), to = MoveTo(m);
    PieceCode piece = MovePiece(m), promotion = MovePromotion(m);
    int side = ColourOf(piece);
    int gain = SeeValue[MoveCaptured(m)];
    if (promotion) gain += SeeValue[promotion] - 100;
    int standing = form == OrderingForm && promotion ? SeeValue[promotion] : SeeValue[piece];
    Bitboard occupancy = Occupied(pos) & ~SquareBit(from);
    // Most targets are not defended: that is settled from one side's attackers alone.
    Bitboard defenders = AttackersTo(pos, to, side ^ 1, occupancy);
    if (!defenders) return gain;
    Exchange exchange(pos, to, occupancy, defenders | AttackersTo(pos, to, side, occupancy));
    int value;
    Square first = exchange.LeastValuable(side ^ 1, value);
    exchange.Remove(first);
    int result = exchange.Swap(side, gain - standing, value);
    return result < gain ? result : gain;
}
