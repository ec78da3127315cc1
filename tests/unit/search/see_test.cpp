#include "search/see.h"

#include "board/bitboard.h"
#include "search_fixture.h"

namespace {

struct ExchangeCase {
    const char* fen;
    const char* move;
    int ordering;
    int quiescence;
};

TEST(StaticExchange, MatchesHandWorkedExchanges) {
    const ExchangeCase cases[] = {
        // Pawn takes an undefended knight.
        {"4k3/8/8/3n4/4P3/8/8/4K3 w - - 0 1", "e4d5", 400, 400},
        // Queen takes a pawn defended by a pawn: min(100, 100 - 1200).
        {"4k3/8/2p5/3p4/8/8/8/3QK3 w - - 0 1", "d1d5", -1100, -1100},
        // The rook behind the first one joins once the first has left the occupancy.
        {"3r3k/3r4/8/8/8/8/3R4/3RK3 w - - 0 1", "d2d7", 600, 600},
        // Without the second white rook the defender wins the rook back.
        {"3r3k/3r4/8/8/8/8/3R4/4K3 w - - 0 1", "d2d7", 0, 0},
        // Promotion onto a square the rook controls: the queen is lost in the ordering
        // form, only the pawn in the quiescence form.
        {"1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8q", -100, 1000},
        // Capturing promotion with nothing to recapture.
        {"1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7b8q", 1700, 1700},
        // Under-promotion to a knight on a controlled square.
        {"1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8n", -100, 200},
        // A black capture: knight takes a pawn defended by a pawn.
        {"4k3/8/8/2n5/8/3P4/4P3/4K3 b - - 0 1", "c5d3", -300, -300},
        // The king may not take a defended piece: it would be worth 20000.
        {"4k3/8/8/8/8/2p5/3p4/4K3 w - - 0 1", "e1d2", -19900, -19900},
        // Quiet moves: onto a safe square nothing changes hands; onto a square a pawn
        // attacks the knight is lost and the king wins the pawn back.
        {"4k3/8/8/8/2p5/8/8/1N2K3 w - - 0 1", "b1d2", 0, 0},
        {"4k3/8/8/8/8/2p5/8/1N2K3 w - - 0 1", "b1d2", -300, -300},
        // The pawn recaptures before the queen; queen first would let the rook win it.
        {"3qk3/8/2p5/3p4/8/4N3/8/3RK3 w - - 0 1", "e3d5", -300, -300},
        // Equal trade: knight takes knight, pawn recaptures, nothing else.
        {"4k3/8/4p3/3n4/8/4N3/8/4K3 w - - 0 1", "e3d5", 0, 0},
    };
    for (const ExchangeCase& c : cases) {
        Position pos = PositionFromFen(c.fen);
        Move m = FindMove(pos, c.move);
        ASSERT_NE(m, 0u) << c.fen << " " << c.move;
        EXPECT_EQ(StaticExchange(pos, m, OrderingForm), c.ordering) << c.fen << " " << c.move;
        EXPECT_EQ(StaticExchange(pos, m, QuiescenceForm), c.quiescence) << c.fen << " " << c.move;
    }
}

TEST(StaticExchange, AttackersFollowTheGivenOccupancy) {
    // Rooks doubled on the d-file against d7; a bishop on b5 also sees d7.
    Position pos = PositionFromFen("3r3k/3r4/8/1B6/8/8/3R4/3RK3 w - - 0 1");
    const Square d7 = 11, d2 = 51, d1 = 59, b5 = 25, d8 = 3;
    Bitboard all = Occupied(pos);
    EXPECT_EQ(AttackersTo(pos, d7, White, all), SquareBit(d2) | SquareBit(b5));
    EXPECT_EQ(AttackersTo(pos, d7, White, all & ~SquareBit(d2)), SquareBit(d1) | SquareBit(b5));
    EXPECT_EQ(AttackersTo(pos, d7, Black, all), SquareBit(d8));
    // A piece taken out of the occupancy no longer attacks.
    EXPECT_EQ(AttackersTo(pos, d7, Black, all & ~SquareBit(d8)), Bitboard(0));
}

TEST(StaticExchange, SwapStopsWhenContinuingLoses) {
    const Square d5 = 27, d1 = 59;
    // A white knight on d5, attacked by a black pawn, defended by a white pawn: taking wins
    // the knight for the pawn.
    Position pos = PositionFromFen("4k3/8/2p5/3N4/4P3/8/8/4K3 b - - 0 1");
    EXPECT_EQ(SeeSwap(pos, d5, Black, 0, 400, Occupied(pos)), 300);
    // A black knight defended by a pawn and attacked only by the queen: white stops.
    pos = PositionFromFen("4k3/8/2p5/3n4/8/8/8/3QK3 w - - 0 1");
    EXPECT_EQ(SeeSwap(pos, d5, White, 0, 400, Occupied(pos)), 0);
    // Without an attacker the standing score is the result.
    EXPECT_EQ(SeeSwap(pos, d5, White, -7, 400, Occupied(pos) & ~SquareBit(d1)), -7);
}

}  // namespace

namespace {

// The cheapest attacker, scanning lowest bit first and keeping only strictly smaller values.
Square ReferenceLeastValuable(const Position& pos, Bitboard attackers, int& value) {
    Square best = NoSquare;
    value = 1 << 30;
    while (attackers) {
        Square s = PopLowestSquare(attackers);
        if (SeeValue[pos.board[s]] < value) {
            value = SeeValue[pos.board[s]];
            best = s;
        }
    }
    return best;
}

// The exchange as defined, one recursion per capture, for comparing against.
int ReferenceSwap(const Position& pos, Square sq, int side, int standScore, int targetValue,
                  Bitboard occupancy) {
    Bitboard attackers = AttackersTo(pos, sq, side, occupancy);
    if (!attackers) return standScore;
    int value;
    Square best = ReferenceLeastValuable(pos, attackers, value);
    int reply = -ReferenceSwap(pos, sq, side ^ 1, -(standScore + targetValue), value,
                               occupancy & ~SquareBit(best));
    return reply > standScore ? reply : standScore;
}

int ReferenceExchange(const Position& pos, Move m, ExchangeForm form) {
    Square from = MoveFrom(m), to = MoveTo(m);
    PieceCode piece = MovePiece(m), promotion = MovePromotion(m);
    int gain = SeeValue[MoveCaptured(m)] + (promotion ? SeeValue[promotion] - 100 : 0);
    int standing = form == OrderingForm && promotion ? SeeValue[promotion] : SeeValue[piece];
    Bitboard occupancy = Occupied(pos) & ~SquareBit(from);
    Bitboard attackers = AttackersTo(pos, to, ColourOf(piece) ^ 1, occupancy);
    if (!attackers) return gain;
    int value;
    Square best = ReferenceLeastValuable(pos, attackers, value);
    int result = ReferenceSwap(pos, to, ColourOf(piece), gain - standing, value,
                               occupancy & ~SquareBit(best));
    return result < gain ? result : gain;
}

// Both exchange forms of every move of pos, and the swap on every target from both sides.
void CompareEveryMove(const Position& pos, long& compared) {
    MoveList list;
    GenerateAllMoves(list, pos);
    for (int i = 0; i < list.count; i++) {
        Move m = MoveAt(list, i);
        for (ExchangeForm form : {OrderingForm, QuiescenceForm}) {
            ASSERT_EQ(StaticExchange(pos, m, form), ReferenceExchange(pos, m, form)) << m;
        }
        Square to = MoveTo(m);
        int target = SeeValue[pos.board[to]];
        for (int side : {White, Black}) {
            ASSERT_EQ(SeeSwap(pos, to, side, 0, target, Occupied(pos)),
                      ReferenceSwap(pos, to, side, 0, target, Occupied(pos)))
                << m;
        }
        compared++;
    }
}

// Every move of every position two plies deep from a few crowded positions.
TEST(StaticExchange, AgreesWithTheRecursiveDefinition) {
    const char* fens[] = {
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "r1b1k2r/pp1nqppp/2p1pn2/3p4/1bPP4/2NBPN2/PPQB1PPP/R3K2R w KQkq - 0 1",
        "2r2rk1/1b2qppp/p2bpn2/1p1n4/3P4/P1NBBN2/1PQ2PPP/2R2RK1 w - - 0 1",
        "1q2r1k1/3R1pp1/p3r2p/1p1Q4/8/1P3NP1/P4PKP/3R4 w - - 0 1",
        "4k3/1P6/8/3pP3/8/8/6p1/4K2R w K d6 0 1",
    };
    long compared = 0;
    for (const char* fen : fens) {
        Position pos = PositionFromFen(fen);
        SCOPED_TRACE(fen);
        CompareEveryMove(pos, compared);
        MoveList list;
        GenerateAllMoves(list, pos);
        for (int i = 0; i < list.count; i++) {
            if (!MakeMove(pos, MoveAt(list, i))) continue;
            CompareEveryMove(pos, compared);
            UnmakeMove(pos);
        }
    }
    EXPECT_GT(compared, 5000);
}

}  // namespace
