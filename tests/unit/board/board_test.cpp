/*
 * Checks the board code from its bit operations up to whole move trees. Most tests read a position
 * from FEN, run a generator or a move on it, and compare the result with literal values or with a
 * second, slower way to the same answer. Two comparisons carry the make/unmake tests:
 * ExpectConsistent rebuilds the incremental fields from the board, and ExpectSamePosition holds an
 * unmade position to a copy taken before. The published perft totals and the legality walk then
 * run the generators and make/unmake together over many positions. Expected squares are often
 * plain numbers, counted from a8 = 0 to h1 = 63.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/attacks.h"
#include "board/bitboard.h"
#include "board/makemove.h"
#include "board/move.h"
#include "board/movegen.h"
#include "board/position.h"
#include "board/san.h"
#include "board/zobrist.h"
#include "board_support.h"
#include "diagnostics/perft.h"

namespace {

// Recomputes every redundant field from the board alone.
void ExpectConsistent(const Position& pos) {
    // Castling rights and the en-passant square have no part in this hash; PositionKey adds them.
    uint64_t hash = pos.sideToMove == Black ? SideKey : 0;
    uint32_t pawnHash = 0;
    int material[2] = {0, 0}, phase[2] = {0, 0};
    Bitboard pieceBits[14] = {};
    for (Square s = 0; s < 64; ++s) {
        PieceCode c = pos.board[s];
        if (!c) continue;
        hash ^= PieceKeys[s][c];
        // No test for pawns is needed, as the pawn keys of all other pieces are zero.
        pawnHash ^= PawnKeys[s][c];
        // The low bit of a piece code is its colour, so it picks the side's total.
        material[c & 1] += PieceValues[c];
        phase[c & 1] += PhaseUnits[c];
        pieceBits[c] |= SquareBit(s);
    }
    EXPECT_EQ(hash, pos.hash);
    EXPECT_EQ(pawnHash, pos.pawnHash);
    for (int c = 0; c < 14; ++c) EXPECT_EQ(pieceBits[c], pos.pieceBits[c]) << c;
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(material[k], pos.material[k]);
        EXPECT_EQ(phase[k], pos.phaseMaterial[k]);
    }
}

}  // namespace

// Square 0 is the top bit and square 63 the bottom one. The lowest square is that of the lowest
// set bit, hence the highest number: 0xF0 has bits 4 to 7, squares 59 to 56, and gives 59.
TEST(BitPrimitives, ScanAndCount) {
    for (Square s = 0; s < 64; ++s) EXPECT_EQ(LowestSquare(SquareBit(s)), s);
    EXPECT_EQ(LowestSquare(0x1ULL), 63);
    EXPECT_EQ(LowestSquare(0x8000000000000000ULL), 0);
    EXPECT_EQ(LowestSquare(0xF0ULL), 59);
    EXPECT_EQ(PopCount(0), 0);
    EXPECT_EQ(PopCount(~0ULL), 64);
    EXPECT_EQ(PopCount(0x8000000000000001ULL), 2);
    // The processor's count, where it has one, and the portable one agree on every pattern:
    // single bits, runs from either end, and both 32-bit halves filled differently.
    for (int n = 0; n < 64; ++n) {
        // For n = 3 these are 0x8 and 0xF, the second with n + 1 = 4 bits set.
        Bitboard bit = Bitboard(1) << n, low = bit | (bit - 1);
        for (Bitboard bb : {bit, low, Bitboard(~low), Bitboard(low ^ 0xA5A5A5A55A5A5A5AULL)}) {
            EXPECT_EQ(PopCount(bb), PortablePopCount(bb)) << std::hex << bb;
        }
        EXPECT_EQ(PopCount(low), n + 1);
    }

    Position pos = FromFen(StartFen);
    // A copy, since popping clears bits until none is left; the pawns come out from h2 (55) to a2
    // (48).
    Bitboard pawns = pos.pieceBits[WhitePawn];
    std::vector<Square> popped;
    while (pawns) popped.push_back(PopLowestSquare(pawns));
    EXPECT_EQ(popped, (std::vector<Square>{55, 54, 53, 52, 51, 50, 49, 48}));
}

// Pins literal keys, so a change in the generator, its seed or the order of the draws shows up
// here at once.
TEST(Zobrist, CheckValuesFromSeed42) {
    EXPECT_EQ(PieceKeys[0][0], 0xCF248BA230D54445ULL);
    EXPECT_EQ(PieceKeys[0][2], 0x743CF005FC3A3E47ULL);
    EXPECT_EQ(PawnKeys[0][2], 0x173B66FAu);
    EXPECT_EQ(PawnKeys[0][3], 0x2E365530u);
    EXPECT_EQ(SideKey, 0xF108CC16D095C645ULL);
    // Codes 2 and 3 are the two pawns. The zeros elsewhere let the pawn hash be updated for a
    // piece of any kind without changing it.
    for (int s = 0; s < 64; ++s) {
        for (int c = 0; c < 14; ++c) {
            if (c != 2 && c != 3) {
                EXPECT_EQ(PawnKeys[s][c], 0u);
            }
        }
    }
    Position pos = FromFen(StartFen);
    EXPECT_EQ(pos.hash, 0x1481CABC1E0B57A8ULL);
    EXPECT_EQ(pos.pawnHash, 0x2D9427C0u);
    // All four castling rights are 15 and no en-passant square is 64; both are folded in on top of
    // the stored hash.
    EXPECT_EQ(PositionKey(pos), pos.hash ^ 15 ^ 64);

    // Running the set-up twice must give the same last key, so it has to start from a fixed state
    // and not go on from where the first run stopped. The generator's state is put back for
    // whatever draws from it next.
    uint32_t saved = randomState;
    uint64_t firstDraw[2];
    for (uint64_t& draw : firstDraw) {
        InitZobrist();
        draw = PieceKeys[63][13];
    }
    EXPECT_EQ(firstDraw[0], firstDraw[1]);
    randomState = saved;
}

TEST(Fen, ReadsTrailingFieldsLeniently) {
    Position kept = FromFen(StartFen);
    // A refused text must leave the position it was given as it was, which the print on the next
    // line shows.
    EXPECT_FALSE(SetFromFen(kept, "8/8/"));
    EXPECT_EQ(Fen(kept), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");

    Position pos = FromFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR");
    EXPECT_EQ(pos.sideToMove, White);
    EXPECT_EQ(pos.castling, 0);
    EXPECT_EQ(pos.epSquare, NoSquare);
    EXPECT_EQ(pos.fiftyCounter, 0);
    EXPECT_EQ(pos.ply, 0);

    pos = FromFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1");
    // The ply is twice the move number less one, plus one for Black: move 1 with Black to move is
    // 1, move 12 with White to move is 22. Black at move 0 would give -1 and is held at 0.
    EXPECT_EQ(pos.ply, 1);
    EXPECT_EQ(pos.hash, 0x1481CABC1E0B57A8ULL ^ SideKey);
    EXPECT_EQ(FromFen("4k3/8/8/8/8/8/8/4K3 b - - 0 0").ply, 0);
    EXPECT_EQ(FromFen("4k3/8/8/8/8/8/8/4K3 w - - -5 12").fiftyCounter, 0);
    EXPECT_EQ(FromFen("4k3/8/8/8/8/8/8/4K3 w - - 7 12").ply, 22);
    // A side field that is neither w nor b ends the reading: White to move, nothing else.
    EXPECT_EQ(Fen(FromFen("4k3/8/8/8/8/8/8/4K3 x - e3")), "4k3/8/8/8/8/8/8/4K3 w - -");

    // A field that names no square gives none; a square no capture can use is kept unused.
    struct {
        const char* field;
        int square;
    } epCases[] = {{"e3", 44}, {"e9", 64}, {"i3", 64}, {"e", 64}, {"e33", 64}};
    for (auto& c : epCases) {
        // The pawn on e4 makes e3 a square that a double step can have given, so only the shape of
        // the field decides each case.
        std::string fen = std::string("4k3/8/8/8/4P3/8/8/4K3 b - ") + c.field;
        EXPECT_EQ(FromFen(fen.c_str()).epSquare, c.square) << c.field;
    }
    // The letters may come in any order; 9 is White's king side together with Black's queen side.
    EXPECT_EQ(FromFen("r3k2r/8/8/8/8/8/8/R3K2R w qK -").castling, 9);

    EXPECT_EQ(Fen(FromFen("r3k2r/8/8/8/8/8/8/R3K2R w kq -")), "r3k2r/8/8/8/8/8/8/R3K2R w kq -");
    pos = FromFen("4k3/8/8/8/8/8/8/4K3 w - -");
    // The castling field also records that a side has castled. That is no right, so it must not be
    // printed.
    pos.castling = WhiteCastledKingSide;
    EXPECT_EQ(Fen(pos), "4k3/8/8/8/8/8/8/4K3 w - -");
    // Runs of digits that fill a rank are a rank.
    EXPECT_EQ(Fen(FromFen("k16/8/8/8/44/8/8/7K w")), "k7/8/8/8/8/8/8/7K w - -");
}

// Each text SetFromFen refuses, with the reason it gives; the position it was given stays.
TEST(Fen, RefusesPlacementsAndSetUpsWithoutRules) {
    const std::string queens(4000, 'Q');
    struct Case {
        std::string fen;
        const char* reason;
    } cases[] = {
        {"8/8/", "the text is shorter than five characters"},
        {"       ", "the text holds no placement"},
        // Eight ranks of eight squares, of piece letters and the digits 1-8 only.
        {"4k3/9/8/8/8/8/8/4K3 w - - 0 1", "the placement holds a character that is no piece"},
        {"4k3/8/8/8/8/8/8/4KX2 w - - 0 1", "the placement holds a character that is no piece"},
        {"k7/8/8/8/8/8/8/7K0 w", "the placement holds a character that is no piece"},
        {"4k3/8/8/8/8/8/8/4K33 w - - 0 1", "the placement is not eight ranks of eight squares"},
        {"4k3/8/8/8/8/8/8/4K3p w - - 0 1", "the placement is not eight ranks of eight squares"},
        {"4k3/8/8/8/8/8/4K3 w - - 0 1", "the placement is not eight ranks of eight squares"},
        {"4k3/8/8/8/8/8/8/4K3/8 w - - 0 1", "the placement is not eight ranks of eight squares"},
        {"4k3/8/8/8/8/8/8/4K3/ w - - 0 1", "the placement is not eight ranks of eight squares"},
        {"4k3/8/8//8/8/8/8/4K3 w - - 0 1", "the placement is not eight ranks of eight squares"},
        {"4k3/7/8/8/8/8/8/4K3 w - - 0 1", "the placement is not eight ranks of eight squares"},
        {"ppppppppp/8/8/8/8/8/8/8 w", "the placement is not eight ranks of eight squares"},
        {queens, "the placement is not eight ranks of eight squares"},
        // One king a side.
        {"8/8/8/8/8/8/8/8 w - -", "White has no king"},
        {"4k3/8/8/8/8/8/8/8 w - -", "White has no king"},
        {"4K3/8/8/8/8/8/8/8 b - -", "Black has no king"},
        {"KK6/8/8/8/8/8/8/kk6 w - -", "White has more than one king"},
        {"4k3/8/8/8/8/8/8/K3k2K w - -", "White has more than one king"},
        {"4k2k/8/8/8/8/8/8/4K3 b - -", "Black has more than one king"},
        // Pawns never stand on the first or last rank.
        {"P3k3/8/8/8/8/8/8/4K3 w - -", "a pawn stands on the first or last rank"},
        {"4k3/8/8/8/8/8/8/p3K3 b - -", "a pawn stands on the first or last rank"},
        {"4k3/8/8/8/8/8/8/P3K3 w - -", "a pawn stands on the first or last rank"},
        // The side that has just moved cannot be in check.
        {"4k3/4R3/8/8/8/8/8/4K3 w - - 0 1", "the side not to move is in check"},
        {"4k3/8/8/8/8/8/8/4Kr2 b - -", "the side not to move is in check"},
        {"4k3/8/8/8/8/8/3p4/4K3 b - -", "the side not to move is in check"},
        // An en-passant square a double step of the side not to move has just passed.
        {"4k3/8/8/8/8/8/8/4K3 b - e3", "no double step can have given the en-passant square"},
        {"4k3/8/8/8/4N3/8/8/4K3 b - e3", "no double step can have given the en-passant square"},
        {"4k3/8/8/3p4/8/8/8/4K3 b - d6", "no double step can have given the en-passant square"},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - e1", "no double step can have given the en-passant square"},
        {"4k3/8/4n3/3pP3/8/8/8/4K3 w - e6", "no double step can have given the en-passant square"},
        {"4k3/3n4/8/3pP3/8/8/8/4K3 w - d6", "no double step can have given the en-passant square"},
        {"4k3/8/8/8/4P3/8/8/4K3 w - e3", "no double step can have given the en-passant square"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        // Starting from a full position makes a partial write visible: after the refusal the print
        // must still be the starting position.
        Position pos = FromFen(StartFen);
        const char* reason = nullptr;
        EXPECT_FALSE(SetFromFen(pos, c.fen.c_str(), &reason));
        ASSERT_NE(reason, nullptr);
        EXPECT_STREQ(reason, c.reason);
        EXPECT_EQ(Fen(pos), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
        // The reason is optional; leaving it out must not change the answer.
        EXPECT_FALSE(SetFromFen(pos, c.fen.c_str()));
    }
    // Success has to clear the pointer, or a caller could read the reason of an earlier failure.
    const char* reason = "unchanged";
    Position pos;
    EXPECT_TRUE(SetFromFen(pos, "4k3/8/8/3pP3/8/8/8/4K3 w - d6", &reason));
    EXPECT_EQ(reason, nullptr);
}

// Rights whose king or rook is not on its square are dropped, so that what GetFen writes
// reads back to the same position; consistent standard rights print as they are read.
TEST(Fen, CastlingRightsNeedTheirKingAndRook) {
    struct Case {
        const char* fen;
        const char* printed;
    } cases[] = {
        {"4k3/8/8/8/8/8/1R6/4K3 w Q - 0 1", "4k3/8/8/8/8/8/1R6/4K3 w - -"},
        {"4k3/8/8/8/8/8/8/4K3 w KQkq -", "4k3/8/8/8/8/8/8/4K3 w - -"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -"},
        {"r3k2r/8/8/8/8/8/8/R2K3R w KQkq -", "r3k2r/8/8/8/8/8/8/R2K3R w KQkq -"},  // X-FEN king
        {"r3k2r/8/8/8/8/8/4K3/R6R w KQkq -", "r3k2r/8/8/8/8/8/4K3/R6R w kq -"},  // king off its row
        {"r3k3/8/8/8/8/8/8/4K2R w KQkq -", "r3k3/8/8/8/8/8/8/4K2R w Kq -"},
        {"4k3/8/8/8/8/8/8/R3K2n w KQ -", "4k3/8/8/8/8/8/8/R3K2n w Q -"},  // no rook there
        {"4k3/8/8/8/8/8/8/r3K2R w KQ -", "4k3/8/8/8/8/8/8/r3K2R w K -"},  // another's rook
        {"4k3/8/8/8/8/8/8/K6R w KQ -", "4k3/8/8/8/8/8/8/K6R w K -"},      // king in the corner
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
         "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        Position pos = FromFen(c.fen);
        std::string fen = Fen(pos);
        EXPECT_EQ(fen, c.printed);
        // Printing, reading and printing again must settle at once. The key comparison covers the
        // castling rights and the en-passant square, which the plain hash leaves out.
        Position again = FromFen(fen.c_str());
        EXPECT_EQ(Fen(again), fen);
        EXPECT_EQ(PositionKey(again), PositionKey(pos));
    }
    // The dropped right makes no castling legal once a rook comes to its wing.
    Position pos = FromFen("4k3/8/8/8/8/8/1R6/4K3 w Q - 0 1");
    // White's rook reaches b1 and Black makes a move, so it is White's turn again with a rook on
    // the queen side; the castling text must still give no move.
    ASSERT_TRUE(MakeMove(pos, Parse(pos, "b2b1")));
    ASSERT_TRUE(MakeMove(pos, Parse(pos, "e8d8")));
    EXPECT_EQ(Parse(pos, "e1c1"), 0u);
    EXPECT_EQ(Fen(pos), "3k4/8/8/8/8/8/8/1R2K3 w - -");
}

TEST(Fen, MirrorSwapsColoursRanksAndSide) {
    Position pos = FromFen(StartFen);
    MirrorPosition(pos);
    // The starting position mirrors onto itself apart from the side to move, so its hash differs
    // by the side key alone.
    EXPECT_EQ(Fen(pos), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq -");
    EXPECT_EQ(pos.hash, 0x1481CABC1E0B57A8ULL ^ SideKey);

    Position original = FromFen("r3k2r/1pp5/8/3pP3/8/8/PP6/R3K3 w Qk d6 3 20");
    // Adds a castled flag, which no FEN can express, to see that it changes sides like the rights
    // do.
    original.castling |= BlackCastledQueenSide;
    Position twice = original;
    MirrorPosition(twice);
    // Rows flip and files stay: d6 is 19, and 19 ^ 56 = 43 is d3. White's queen-side right becomes
    // Black's, and Black's king-side right White's.
    EXPECT_EQ(Fen(twice), "r3k3/pp6/8/8/3Pp3/8/1PP5/R3K2R b Kq d3");
    EXPECT_EQ(twice.castling, WhiteKingSide | BlackQueenSide | WhiteCastledQueenSide);
    ExpectConsistent(twice);
    MirrorPosition(twice);
    EXPECT_EQ(Fen(twice), Fen(original));
    EXPECT_EQ(twice.castling, original.castling);
    EXPECT_EQ(twice.hash, original.hash);
}

TEST(Attacks, TablesAndMagics) {
    Position empty;
    for (Square s = 0; s < 64; ++s) {
        EXPECT_EQ(BishopAttacks(s, 0), BishopRays[s]);
        EXPECT_EQ(RookAttacks(s, 0), RookRays[s]);
    }
    // The first blocker on each line belongs to the attacks and what lies behind it does not. The
    // rook's own square in the occupancy changes nothing.
    EXPECT_EQ(RookAttacks(56, Squares({"a3", "c1", "a1"})), Squares({"a2", "a3", "b1", "c1"}));
    EXPECT_EQ(Between[56][7], Squares({"b2", "c3", "d4", "e5", "f6", "g7"}));
    // No line joins a1 and b3, so the set is empty; e1 and e2 share a line but have nothing
    // between them.
    EXPECT_EQ(Between[56][41], 0u);
    EXPECT_EQ(Between[60][52], 0u);
    // A pawn on the edge file attacks one square and must not wrap round to the far side of the
    // board; on the last rank for its colour it attacks none.
    EXPECT_EQ(PawnAttacks[48][White], Squares({"b3"}));
    EXPECT_EQ(PawnAttacks[15][Black], Squares({"g6"}));
    EXPECT_EQ(PawnAttacks[4][White], 0u);
    EXPECT_EQ(PawnAttacks[60][Black], 0u);
    // The square reaches as many files to each side as the pawn has steps left, and covers its own
    // rank up to the last. From e7 that is one step, d to f; from a2 six steps, files a to g on
    // seven ranks, 49 squares.
    EXPECT_EQ(PassedPawnSquare[12][White], Squares({"d8", "e8", "f8", "d7", "e7", "f7"}));
    EXPECT_EQ(PopCount(PassedPawnSquare[48][White]), 7 * 7);
    EXPECT_EQ(BishopIndexBits[27], 9);
    EXPECT_EQ(RookIndexBits[0], 12);
    // The last square's offset plus its number of slots is the length of the whole table, so these
    // sums catch a wrong size for a square before it.
    EXPECT_EQ(BishopOffset[63] + (1 << BishopIndexBits[63]), 5248);
    EXPECT_EQ(RookOffset[63] + (1 << RookIndexBits[63]), 102400);
}

// Attacks walked square by square, the slow way, to hold the lookups to.
Bitboard WalkedAttacks(Square sq, Bitboard occupancy, bool diagonal) {
    const int steps[2][4][2] = {{{-1, 0}, {1, 0}, {0, -1}, {0, 1}},
                                {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}}};
    Bitboard attacks = 0;
    // The flag indexes the steps: false takes the rook's lines, true the bishop's.
    for (const auto& step : steps[diagonal]) {
        int row = RowOf(sq) + step[0], file = FileOf(sq) + step[1];
        for (; row >= 0 && row < 8 && file >= 0 && file < 8; row += step[0], file += step[1]) {
            attacks |= SquareBit(8 * row + file);
            // The occupied square is added before the walk stops, because a slider attacks the
            // first piece it meets.
            if (occupancy & SquareBit(8 * row + file)) break;
        }
    }
    return attacks;
}

// Every occupancy of every square's relevant squares, with pieces elsewhere too: the lookup
// this build uses gives the walked attacks, and the folded numbers (the 32-bit build's) send
// occupancies with different attacks to different slots in either build.
TEST(Attacks, SliderLookupsOnEveryOccupancy) {
    const Bitboard elsewhere = Squares({"a1", "h8", "d5", "e2", "b7"});
    for (bool diagonal : {false, true}) {
        const Bitboard* masks = diagonal ? BishopMask : RookMask;
        const int* bits = diagonal ? BishopIndexBits : RookIndexBits;
        const uint64_t* folded = diagonal ? FoldedBishopMagic : FoldedRookMagic;
        for (Square sq = 0; sq < 64; ++sq) {
            // All ones marks a slot as free; no slider attacks every square, so it cannot be
            // mistaken for a real set.
            std::vector<Bitboard> slots(size_t(1) << bits[sq], ~Bitboard(0));
            Bitboard subset = 0;
            do {
                Bitboard walked = WalkedAttacks(sq, subset, diagonal);
                // Adds pieces the mask does not cover, to prove that the lookup ignores them; the
                // slider's own square is left out.
                Bitboard occupancy = subset | (elsewhere & ~masks[sq] & ~SquareBit(sq));
                Bitboard looked =
                    diagonal ? BishopAttacks(sq, occupancy) : RookAttacks(sq, occupancy);
                ASSERT_EQ(looked, WalkedAttacks(sq, occupancy, diagonal)) << sq;
                Bitboard& slot = slots[size_t(FoldedMagicIndex(subset, folded[sq], bits[sq]))];
                // Two occupancies may share a slot only where their attacks are the same.
                ASSERT_TRUE(slot == ~Bitboard(0) || slot == walked) << sq;
                slot = walked;
                // Steps through all subsets of the mask in rising order. For mask 101 in binary
                // the sequence is 000, 001, 100, 101 and then 000 again, which ends the loop; as
                // it also starts at 0, the test has to stand at the end.
                subset = (subset - masks[sq]) & masks[sq];
            } while (subset);
        }
    }
}

TEST(Attacks, IsAttackedAndInCheck) {
    Position pos = FromFen(StartFen);
    EXPECT_FALSE(InCheck(pos));
    // The shortest mate, which leaves White in check from h4.
    for (const char* m : {"f2f3", "e7e5", "g2g4", "d8h4"})
        ASSERT_TRUE(MakeMove(pos, Parse(pos, m)));
    EXPECT_TRUE(InCheck(pos));
    // The rook on a1 sees through nothing: the knight on a4 blocks a8.
    pos = FromFen("k7/8/8/8/N7/8/8/R6K w - -");
    EXPECT_FALSE(IsAttacked(pos, 0, White));
    // A piece of the attacking colour counts as attacked too: the rook on a1 guards its own knight
    // on a4.
    EXPECT_TRUE(IsAttacked(pos, 32, White));
}

// Compares whole lists, so the order is fixed as well as the content: pawns from the h file to the
// a file with single steps first, then the knights from g1 and b1.
TEST(MoveGeneration, FixedOrder) {
    MoveList list;
    GenerateAllMoves(list, FromFen(StartFen));
    EXPECT_EQ(MoveTexts(list),
              (std::vector<std::string>{"h2h3", "h2h4", "g2g3", "g2g4", "f2f3", "f2f4", "e2e3",
                                        "e2e4", "d2d3", "d2d4", "c2c3", "c2c4", "b2b3", "b2b4",
                                        "a2a3", "a2a4", "g1h3", "g1f3", "b1c3", "b1a3"}));
    GenerateAllMoves(list, FromFen("3r4/4P3/8/8/8/8/8/k6K w - -"));
    std::vector<std::string> promotions = MoveTexts(list);
    // Only the first eight are kept. Pawn moves come before the king's, with all four promotions
    // of the push ahead of those of the capture.
    promotions.resize(8);
    EXPECT_EQ(promotions, (std::vector<std::string>{"e7e8q", "e7e8r", "e7e8b", "e7e8n", "e7d8q",
                                                    "e7d8r", "e7d8b", "e7d8n"}));
    GenerateCaptures(list, FromFen(StartFen));
    EXPECT_EQ(list.count, 0);
    GenerateQuietChecks(list, FromFen(StartFen));
    EXPECT_EQ(list.count, 0);
}

TEST(MoveGeneration, EnPassantAndCastling) {
    MoveList list;
    // Counts matches instead of looking for one, so a move generated twice fails as surely as a
    // missing one.
    auto count = [&](const char* fen, const char* text) {
        GenerateAllMoves(list, FromFen(fen));
        int n = 0;
        for (const std::string& t : MoveTexts(list)) n += t == text;
        return n;
    };
    EXPECT_EQ(count("4k3/8/8/3Pp3/8/8/8/4K3 w - e6", "d5e6"), 1);
    EXPECT_EQ(count("4k3/8/8/4p3/8/8/8/4K3 w - e6", "d5e6"), 0);
    // Pawns on both sides of e5 may take, and both moves must appear.
    GenerateAllMoves(list, FromFen("4k3/8/8/3PpP2/8/8/8/4K3 w - e6"));
    int epMoves = 0;
    for (const std::string& t : MoveTexts(list)) epMoves += t.substr(2) == "e6";
    EXPECT_EQ(epMoves, 2);

    EXPECT_EQ(count("r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "e1g1"), 1);
    EXPECT_EQ(count("r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "e1c1"), 1);
    EXPECT_EQ(count("r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "e8c8"), 1);
    EXPECT_EQ(count("r3k2r/8/8/8/8/8/5r2/R3K2R w KQkq -", "e1g1"), 0);  // f1 attacked
    EXPECT_EQ(count("r3k2r/8/8/8/8/8/6r1/R3K2R w KQkq -", "e1g1"), 0);  // g1 attacked
    EXPECT_EQ(count("r3k2r/8/8/8/8/8/4r3/R3K2R w KQkq -", "e1g1"), 0);  // in check
    EXPECT_EQ(count("r3k2r/8/8/8/8/8/8/R3KN1R w KQkq -", "e1g1"), 0);   // blocked
    EXPECT_EQ(count("r3k2r/8/8/8/8/8/1r6/R3K2R w KQkq -", "e1c1"), 1);  // only b1 attacked
    // The knight on b1 stands between rook and king. The square must be empty even though the king
    // never crosses it, whereas an attack on it does no harm.
    EXPECT_EQ(count("r3k2r/8/8/8/8/8/8/RN2K2R w KQkq -", "e1c1"), 0);
}

TEST(MoveGeneration, EvasionsAndQuietChecks) {
    MoveList list;
    // Knight check: no blocks, but king steps and the capture of the knight.
    GenerateEvasions(list, FromFen("4k3/8/8/8/8/3n4/8/R3K3 w - -"));
    std::vector<std::string> texts = MoveTexts(list);
    // The rook cannot reach the knight and nothing can step in between, so each evasion must start
    // from the king's square.
    for (const std::string& t : texts) EXPECT_EQ(t.substr(0, 2), "e1") << t;
    EXPECT_NE(std::find(texts.begin(), texts.end(), "e1d2"), texts.end());
    // Rook check along the file: interpositions and captures only.
    GenerateEvasions(list, FromFen("4r1k1/8/8/8/8/8/3B4/R3K3 w - -"));
    texts = MoveTexts(list);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "d2e3"), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "d2c3"), texts.end());

    // Neither knight move from a1 gives check and nothing can be taken, so the list stays empty.
    GenerateCaptures(list, FromFen("4k3/8/8/8/8/8/8/N3K3 w - -"));
    GenerateQuietChecks(list, FromFen("4k3/8/8/8/8/8/8/N3K3 w - -"));
    EXPECT_EQ(list.count, 0);
    Position checks = FromFen("4k3/8/8/8/4N3/8/8/4K2R w - -");
    GenerateCaptures(list, checks);
    GenerateQuietChecks(list, checks);
    // The position has no captures, so the list is the quiet checks alone: two knight moves to f6
    // and d6, and the rook along the open last rank.
    EXPECT_EQ(MoveTexts(list), (std::vector<std::string>{"e4f6", "e4d6", "h1h8"}));
}

TEST(MakeMove, RoundTripsRestoreEveryField) {
    Position pos = FromFen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -");
    Position start = pos;
    MoveList list;
    GenerateAllMoves(list, pos);
    for (int i = 0; i < list.count; ++i) {
        // A move that leaves the own king in check is refused, and the refusal itself must have
        // restored everything.
        if (!MakeMove(pos, MoveAt(list, i))) {
            ExpectSamePosition(pos, start);
            continue;
        }
        ExpectConsistent(pos);
        MoveList replies;
        GenerateAllMoves(replies, pos);
        for (int j = 0; j < replies.count; ++j) {
            // Replies are made and taken back one ply deeper; a field they fail to restore shows
            // in the comparison after the outer move is unmade.
            if (MakeMove(pos, MoveAt(replies, j))) {
                ExpectConsistent(pos);
                UnmakeMove(pos);
            }
        }
        UnmakeMove(pos);
        ExpectSamePosition(pos, start);
    }
}

TEST(MakeMove, SpecialMoves) {
    Position pos = FromFen(StartFen);
    ASSERT_TRUE(MakeMove(pos, Parse(pos, "e2e4")));
    // The square is set after any double step, here without a black pawn near enough to take, and
    // the next move clears it.
    EXPECT_EQ(pos.epSquare, 44);
    ASSERT_TRUE(MakeMove(pos, Parse(pos, "g8f6")));
    EXPECT_EQ(pos.epSquare, NoSquare);

    pos = FromFen("4k3/8/8/3Pp3/8/8/8/4K3 w - e6");
    Position before = pos;
    ASSERT_TRUE(MakeMove(pos, Parse(pos, "d5e6")));
    // The captured pawn stood on e5 (28), not on the target square e6, so it must be removed from
    // there.
    EXPECT_EQ(pos.board[28], Empty);
    EXPECT_EQ(pos.material[Black], 0);
    UnmakeMove(pos);
    ExpectSamePosition(pos, before);

    pos = FromFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq -");
    before = pos;
    ASSERT_TRUE(MakeMove(pos, WhiteCastleKingSide));
    EXPECT_EQ(pos.board[61], WhiteRook);
    EXPECT_EQ(pos.board[63], Empty);
    // Castling drops both of White's rights and sets the castled flag; Black's rights stay.
    EXPECT_EQ(pos.castling, WhiteCastledKingSide | BlackKingSide | BlackQueenSide);
    UnmakeMove(pos);
    ExpectSamePosition(pos, before);

    pos = FromFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq -");
    ASSERT_TRUE(MakeMove(pos, Parse(pos, "a1a8")));
    // One capture costs two rights: White's rook has left a1 and Black's has been taken on a8.
    EXPECT_EQ(pos.castling, WhiteKingSide | BlackKingSide);

    pos = FromFen("4k3/1P6/8/8/8/8/8/4K3 w - -");
    ASSERT_TRUE(MakeMove(pos, Parse(pos, "b7b8n")));
    // The knight's 400 replaces the pawn's value and is not added to it.
    EXPECT_EQ(pos.material[White], 400);
    EXPECT_EQ(pos.pieceCount[WhiteKnight], 1);
    EXPECT_EQ(pos.pieceCount[WhitePawn], 0);

    pos = FromFen("4k3/4r3/8/8/8/8/4B3/4K3 w - -");
    before = pos;
    // The bishop shields its king on e1 from the rook on e7, so moving it is refused.
    EXPECT_FALSE(MakeMove(pos, Parse(pos, "e2d3")));
    ExpectSamePosition(pos, before);

    // With no history there is nothing to take back, and the call must do nothing.
    UnmakeMove(before);
    EXPECT_EQ(before.undoCount, 0);

    pos = FromFen("4k3/8/8/3Pp3/8/8/8/4K3 w - e6");
    before = pos;
    MakeNullMove(pos);
    EXPECT_EQ(pos.epSquare, NoSquare);
    EXPECT_EQ(pos.sideToMove, Black);
    UnmakeNullMove(pos);
    ExpectSamePosition(pos, before);
}

// A full history drops the records the repetition test can no longer reach: those before
// the last pawn move, capture or null move, and of a longer reversible stretch as many of
// the oldest as leave room for the deepest search. The newest records stay in order, at
// least the MaxPly a search may still take back.
TEST(MakeMove, FullHistoryDropsTheOldestRecordsAndPlaysOn) {
    // Rook and king step back and forth.
    auto shuffle = [](Position& pos) {
        // Picks the move from where the piece stands now, a1 (56) or e8 (4), so it can be called
        // any number of times. The position has no castling rights, which keeps these plies
        // reversible.
        if (pos.sideToMove == White) return Parse(pos, pos.board[56] ? "a1a2" : "a2a1");
        return Parse(pos, pos.board[4] ? "e8d8" : "d8e8");
    };
    // After 100 plies the boundary move's own record has index 100 and is kept, which leaves
    // UndoStackSize - 100. With the boundary only 20 records from the end, fewer than MaxPly would
    // remain, so MaxPly is kept instead.
    struct {
        const char* boundary;  // played after that many shuffling plies, if any
        int plies;
        int keptWhenFull;
    } cases[] = {
        {"", 0, RecordsKeptWhenFull},
        {"h2h3", 100, UndoStackSize - 100},
        {"null", 100, UndoStackSize - 100},
        {"h2h3", UndoStackSize - 20, MaxPly},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.boundary) + " " + std::to_string(c.plies));
        Position pos = FromFen("4k3/8/8/8/8/8/7P/R3K3 w - -");
        for (int i = 0; i < c.plies; ++i) ASSERT_TRUE(MakeMove(pos, shuffle(pos)));
        if (std::string(c.boundary) == "null") {
            MakeNullMove(pos);
        } else if (*c.boundary) {
            ASSERT_TRUE(MakeMove(pos, Parse(pos, c.boundary)));
        }
        while (pos.undoCount < UndoStackSize) ASSERT_TRUE(MakeMove(pos, shuffle(pos)));
        Position full = pos;
        Move next = shuffle(pos);
        ASSERT_TRUE(MakeMove(pos, next));
        // Room is made first and the new move's record is then added, hence one more than was
        // kept.
        EXPECT_EQ(pos.undoCount, c.keptWhenFull + 1);
        EXPECT_EQ(pos.ply, full.ply + 1);
        EXPECT_EQ(pos.undoStack[pos.undoCount - 1].move, next);
        // Compares from the newest backwards. The new position has one record more at the end, so
        // its entry at back + 1 from the end matches the full history's entry at back.
        for (int back = 1; back < c.keptWhenFull; ++back) {
            ASSERT_EQ(pos.undoStack[pos.undoCount - 1 - back].hash,
                      full.undoStack[full.undoCount - back].hash);
        }
        UnmakeMove(pos);
        full.undoCount = pos.undoCount;  // the dropped records are the only difference
        ExpectSamePosition(pos, full);
        // Undo reaches back to the oldest record kept, then does nothing.
        while (pos.undoCount > 0) {
            // A null move is stored as move 0 and needs its own way back.
            if (pos.undoStack[pos.undoCount - 1].move == 0) {
                UnmakeNullMove(pos);
            } else {
                UnmakeMove(pos);
            }
        }
        Position earliest = pos;
        // One call more than there are records; it must leave the position alone.
        UnmakeMove(pos);
        ExpectSamePosition(pos, earliest);
        ExpectConsistent(pos);
    }
}

TEST(San, WritesAndReadsMoves) {
    Position pos = FromFen(StartFen);
    EXPECT_EQ(San(pos, "g1f3"), "Nf3");
    Position knights = FromFen("4k3/8/8/8/8/8/8/1N2KN2 w - -");
    // Both knights reach d2, and the file tells them apart; rooks on one file need the rank
    // instead.
    EXPECT_EQ(San(knights, "b1d2"), "Nbd2");
    EXPECT_EQ(San(knights, "f1d2"), "Nfd2");
    Position rooks = FromFen("4k3/8/8/R7/8/8/8/R3K3 w - -");
    EXPECT_EQ(San(rooks, "a1a3"), "R1a3");
    EXPECT_EQ(San(rooks, "a5a3"), "R5a3");
    Position queens = FromFen("k7/7Q/8/8/1Q5Q/8/8/K7 w - -");
    // Three queens reach e7. The one on h4 shares its file with h7 and its rank with b4, so it
    // needs both file and rank; the one on h7 is alone on its rank and needs only that.
    EXPECT_EQ(San(queens, "h4e7"), "Qh4e7");
    EXPECT_EQ(San(queens, "h7e7"), "Q7e7");
    Position pinned = FromFen("4k3/4r3/8/8/8/8/4N3/2N1K3 w - -");
    EXPECT_EQ(San(pinned, "c1d3"), "Nd3");
    Position ep = FromFen("4k3/8/8/3Pp3/8/8/8/4K3 w - e6");
    EXPECT_EQ(San(ep, "d5e6"), "dxe6");
    Position promo = FromFen("4k3/8/8/8/8/8/1p6/R3K3 b - -");
    EXPECT_EQ(San(promo, "b2a1n"), "bxa1=N");
    EXPECT_EQ(San(promo, "b2b1q"), "b1=Q");
    Position castles = FromFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq -");
    EXPECT_EQ(San(castles, "e1g1"), "O-O");
    EXPECT_EQ(San(castles, "e1c1"), "O-O-O");

    // One reader takes coordinates and standard notation, and passes over check marks and comments
    // such as ?!.
    EXPECT_EQ(Parse(pos, "e2e4"), Parse(pos, "e4"));
    EXPECT_EQ(Parse(pos, "Nf3+"), Parse(pos, "g1f3"));
    EXPECT_EQ(Parse(pos, "e4?!"), Parse(pos, "e2e4"));
    EXPECT_EQ(Parse(castles, "O-O-O"), WhiteCastleQueenSide);
    EXPECT_EQ(Parse(castles, "O-O"), WhiteCastleKingSide);
    // Not moves here: zeros in place of the letter O, a lower-case piece letter, a square no white
    // piece reaches, an empty text.
    for (const char* none : {"new", "Nf", "e7e8Q", "0-0", "nf3", "e5", ""}) {
        EXPECT_EQ(Parse(pos, none), 0u) << none;
    }
    Position promotion = FromFen("4k3/1P6/8/8/8/8/8/4K3 w - -");
    // A pawn reaching the last rank must name its new piece; no queen is assumed.
    EXPECT_EQ(Parse(promotion, "b7b8"), 0u);
    EXPECT_EQ(Parse(promotion, "b8"), 0u);
    EXPECT_NE(Parse(promotion, "b8=Q"), 0u);
    Position pinnedBishop = FromFen("4k3/4r3/8/8/8/8/4B3/4K3 w - -");
    // Reading finds the move though it exposes the king. Legality is left to MakeMove, so a
    // nonzero result alone does not mean the move can be played.
    Move illegal = Parse(pinnedBishop, "Bd3");
    EXPECT_NE(illegal, 0u);
    EXPECT_FALSE(MakeMove(pinnedBishop, illegal));
}

// The shape decides whether a line that is no legal move is answered as an illegal move or
// as an unknown command; it looks at the first word only.
TEST(San, MoveShapeOfTheFirstWord) {
    for (const char* shaped :
         {"e2e4",   "e7e8q",  "a7a8N", "h1a8",  "e4",           "exd5", "e8=Q",  "e8Q",
          "dxe8=n", "Nf3",    "Nbd7",  "R1e2",  "Qh4xe1",       "Kxe2", "Bxc6+", "O-O",
          "O-O-O",  "O-O-O#", "e4!?",  "Qd8??", "Nf3 and more", "e2e5", "a1a1"}) {
        // Only the form counts, so moves no piece can make, such as a1a1, pass, and text after a
        // space is ignored.
        EXPECT_TRUE(HasMoveShape(shaped)) << shaped;
    }
    for (const char* unshaped : {"",        "+",   "new",   "e9",    "i4",     "e2e4k",
                                 "e7e8qq",  "e8=", "e8=K",  "exd",   "xd5",    "Nf",
                                 "Pe4",     "nf3", "Nbd7x", "N1bd7", "Nxbd7",  "0-0",
                                 "O-O-O-O", "O-",  "e4-e5", " e4",   "e2e4\t", "quit"}) {
        // Among those refused are a leading space, a tab after the move, a king as promotion
        // piece, and a rank written before the file.
        EXPECT_FALSE(HasMoveShape(unshaped)) << unshaped;
    }
}

struct PerftCase {
    const char* fen;
    int depth;
    uint64_t leaves;
};

// Carries one case per test instance, so a wrong total names its own position and depth.
class PublishedPerft : public ::testing::TestWithParam<PerftCase> {};

TEST_P(PublishedPerft, MatchesTotal) {
    Position pos = FromFen(GetParam().fen);
    // One move missing or too many anywhere in the tree changes the total. The starting position
    // gives 20 first moves and 20 replies to each, 400 at depth 2.
    EXPECT_EQ(Perft(pos, GetParam().depth), GetParam().leaves);
}

INSTANTIATE_TEST_SUITE_P(
    KnownPositions, PublishedPerft,
    ::testing::Values(
        PerftCase{StartFen, 1, 20}, PerftCase{StartFen, 2, 400}, PerftCase{StartFen, 3, 8902},
        PerftCase{StartFen, 4, 197281}, PerftCase{StartFen, 5, 4865609},
        PerftCase{"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", 4, 4085603},
        PerftCase{"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", 6, 11030083},
        PerftCase{"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -", 5, 15833292},
        PerftCase{"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 4, 2103487},
        PerftCase{"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 4,
                  3894594}),
    [](const ::testing::TestParamInfo<PerftCase>& info) {
        // Test names may hold only letters, digits and underscores, which rules out the FEN; the
        // index keeps them unique.
        return "position" + std::to_string(info.index) + "_depth" +
               std::to_string(info.param.depth);
    });

// Set-up texts that are odd but have rules must give positions every generator and
// make/unmake handle without touching squares that hold nothing.
TEST(OddFen, GeneratorsAndMakeMoveStaySound) {
    const char* fens[] = {
        "4k3/8/8/3p4/8/8/8/4K3 w - d6",  // an en-passant square no pawn can take on
        "4k3/8/8/3pP3/8/8/8/4K3 w - d6",
        "4k3/8/8/8/8/8/8/4K3 w KQkq -",  // rights without rooks
        "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -",
        "1r2k1r1/8/8/8/8/8/8/1R2K1R1 w KQkq -",
        "rk2r2r/8/8/8/8/8/8/RK2R2R w HGFEDCBAhgfedcba -",  // every file named
        "4k3/8/8/8/8/8/8/KR5R w KQkq -",                   // a king on its corner
        "r3k2r/8/8/8/8/8/8/R3K2R w ABCDEFGHabcdefgh -",
        "QQQQQQQQ/Q7/8/8/8/8/8/K6k b - -",  // nine queens
        "QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/8/8/QQQQQQQQ/QQQQQQQQ/K6k b - -",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 99999999999999999999 -3",
        "4k3/8/8/8/8/8/8/4K3 b - - 0 1",
    };
    MoveList list;
    // The evasion generator runs on positions that are not in check as well, so it must cope with
    // those too.
    void (*generators[])(MoveList&, const Position&) = {GenerateAllMoves, GenerateCaptures,
                                                        GenerateEvasions};
    for (const char* fen : fens) {
        SCOPED_TRACE(fen);
        Position pos = FromFen(fen);
        Position start = pos;
        for (auto generate : generators) {
            generate(list, pos);
            GenerateQuietChecks(list, pos);
            // The boards full of queens press hardest on the list's capacity.
            ASSERT_LE(list.count, MaxMoves);
            for (int i = 0; i < list.count; ++i) {
                Move m = MoveAt(list, i);
                ASSERT_NE(pos.board[MoveFrom(m)], Empty);
                char san[SanBufferSize];
                // The text is written before the move is made, as it describes the move from this
                // position; the comparison below also shows whether writing it left a trace.
                MoveToSan(m, pos, san);
                if (MakeMove(pos, m)) {
                    ExpectConsistent(pos);
                    UnmakeMove(pos);
                }
                ExpectSamePosition(pos, start);
            }
        }
        // Run for its effect on the position, which the next line compares; the total itself is
        // not pinned.
        EXPECT_GE(Perft(pos, 2), 0u);
        ExpectSamePosition(pos, start);
    }
}

namespace {

// Walks the tree to the given depth, comparing IsLegalMove with MakeMove on every move.
int CountLegalityDisagreements(Position& pos, int depth) {
    // Each depth has its own list, because the recursion below runs while this one is still being
    // walked.
    MoveList& list = PlyMoveLists[depth];
    if (InCheck(pos)) {
        GenerateEvasions(list, pos);
    } else {
        GenerateAllMoves(list, pos);
    }
    int disagreements = 0;
    int legal = 0;
    for (int i = 0; i < list.count; ++i) {
        Move m = MoveAt(list, i);
        // Asked before the move is made, while the position is still the one the question is
        // about.
        bool predicted = IsLegalMove(pos, m);
        bool made = MakeMove(pos, m);
        disagreements += predicted != made;
        legal += made;
        if (made) {
            if (depth > 1) disagreements += CountLegalityDisagreements(pos, depth - 1);
            UnmakeMove(pos);
        }
    }
    // The moves that could be made here must also equal CountLegalMoves, so one mismatch at any
    // node makes the result nonzero.
    return disagreements + (CountLegalMoves(pos) != legal);
}

}  // namespace

TEST(MakeMove, IsLegalMoveAgreesWithMakeMove) {
    const char* fens[] = {
        StartFen,
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -",
        "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
        "8/8/8/KPp4r/8/8/8/7k w - c6",  // en passant exposing the king along the rank
        "bqr1kbnr/ppppp2p/2n2p2/6p1/B1P5/2Q4P/PP1PPPP1/RK2BNRN b GAhc - 1 4",  // Chess960
        "4k3/8/8/8/8/8/8/rR3K2 w B -",  // the castled king attacked through the rook's square
        "1kr5/8/8/8/8/8/8/1KR5 w Cc -",
    };
    for (const char* fen : fens) {
        Position pos = FromFen(fen);
        // Three plies deep, so special moves that only arise after a move or two are compared as
        // well.
        EXPECT_EQ(CountLegalityDisagreements(pos, 3), 0) << fen;
    }
}

TEST(IsConsistent, CatchesEveryRedundantFieldOutOfStep) {
    Position sound = FromFen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq -");
    // Without this a checker that refuses everything would pass the rest of the test.
    ASSERT_TRUE(IsConsistent(sound));
    void (*breakages[])(Position&) = {
        [](Position& p) { p.pieceBits[WhitePawn] ^= SquareBit(0); },
        [](Position& p) { p.colourBits[Black] ^= SquareBit(63); },
        [](Position& p) { p.board[20] = WhiteQueen; },
        [](Position& p) { p.hash ^= 1; },
        [](Position& p) { p.sideToMove ^= 1; },
        [](Position& p) { p.pawnHash ^= 1; },
        [](Position& p) { p.material[White] += 100; },
        [](Position& p) { p.phaseMaterial[Black] -= 3; },
        [](Position& p) { p.pieceCount[BlackKnight] += 1; },
        [](Position& p) { p.kingSquare[White] = 0; },
    };
    for (auto breakage : breakages) {
        // A fresh copy each time, so exactly one field is wrong and no other fault can hide a
        // missing check.
        Position broken = sound;
        breakage(broken);
        // Some faults show only against another field: with the side to move flipped, the stored
        // hash no longer fits, as the side key is part of it.
        EXPECT_FALSE(IsConsistent(broken));
    }
}
