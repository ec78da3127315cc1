// Chess960 and double Chess960: start numbers, castling rights in FEN, castling from any
// start, the move texts of castling and perft against an independent generator.
#include "board/chess960.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/bitboard.h"
#include "board/makemove.h"
#include "board/move.h"
#include "board/movegen.h"
#include "board/position.h"
#include "board/san.h"
#include "board_support.h"
#include "diagnostics/perft.h"

namespace {

Square At(const char* name) {
    return (name[0] - 'a') + 8 * ('8' - name[1]);
}

std::string StartFenOf(int white, int black) {
    char buffer[FenBufferSize];
    EXPECT_TRUE(Chess960StartFen(white, black, buffer));
    return buffer;
}

// The generated castling moves of the side to move, as text.
std::vector<std::string> Castlings(const Position& pos) {
    MoveList list;
    GenerateAllMoves(list, pos);
    std::vector<std::string> texts;
    char text[6];
    for (int i = 0; i < list.count; ++i) {
        if (IsCastling(MoveAt(list, i))) texts.push_back(MoveToText(MoveAt(list, i), text));
    }
    return texts;
}

// Sets how castling is written for one test and puts the standard way back after it.
struct CastlingTextFor {
    explicit CastlingTextFor(CastlingText text) { castlingText = text; }
    ~CastlingTextFor() { castlingText = CastlingText::KingToItsSquare; }
};

TEST(Chess960Start, NumbersFollowTheStandardScheme) {
    EXPECT_EQ(StartFenOf(518, 518), StartFen);
    EXPECT_EQ(StartFenOf(0, 0), "bbqnnrkr/pppppppp/8/8/8/8/PPPPPPPP/BBQNNRKR w KQkq - 0 1");
    EXPECT_EQ(StartFenOf(959, 959), "rkrnnqbb/pppppppp/8/8/8/8/PPPPPPPP/RKRNNQBB w KQkq - 0 1");
    EXPECT_EQ(StartFenOf(0, 959), "rkrnnqbb/pppppppp/8/8/8/8/PPPPPPPP/BBQNNRKR w KQkq - 0 1");
    char buffer[FenBufferSize];
    for (int number : {-1, 960, 100000}) {
        EXPECT_FALSE(Chess960StartFen(number, 0, buffer)) << number;
        EXPECT_FALSE(Chess960StartFen(0, number, buffer)) << number;
    }
    // Every number: bishops on squares of both colours, the king between the rooks, and no
    // two numbers alike.
    std::set<std::string> rows;
    for (int number = 0; number < Chess960Positions; ++number) {
        std::string fen = StartFenOf(number, number);
        std::string row = fen.substr(fen.rfind('/') + 1, 8);
        size_t b1 = row.find('B'), b2 = row.rfind('B');
        EXPECT_EQ((b1 + b2) % 2, 1u) << number;
        size_t r1 = row.find('R'), king = row.find('K'), r2 = row.rfind('R');
        EXPECT_TRUE(r1 < king && king < r2) << number;
        rows.insert(row);
        EXPECT_EQ(FromFen(fen.c_str()).castling, 15) << number;
    }
    EXPECT_EQ(rows.size(), 960u);
}

TEST(Chess960Fen, CastlingFieldsOfEveryForm) {
    struct Case {
        const char* fen;
        int rights;
        const char* rooks;  // the rook squares of the rights held, in right order
        const char* printed;
    } cases[] = {
        // Shredder-FEN, X-FEN and both mixed name the same rooks.
        {"1r2k1r1/8/8/8/8/8/8/1R2K1R1 w GBgb -", 15, "g1b1g8b8", "KQkq"},
        {"1r2k1r1/8/8/8/8/8/8/1R2K1R1 w KQkq -", 15, "g1b1g8b8", "KQkq"},
        {"1r2k1r1/8/8/8/8/8/8/1R2K1R1 w GQkb -", 15, "g1b1g8b8", "KQkq"},
        // KQkq is the outermost rook; an inner one is named by its file and printed so.
        {"rk2r2r/8/8/8/8/8/8/RK2R2R w KQkq -", 15, "h1a1h8a8", "KQkq"},
        {"rk2r2r/8/8/8/8/8/8/RK2R2R w EQeq -", 15, "e1a1e8a8", "EQeq"},
        {"rk2r2r/8/8/8/8/8/8/RK2R2R w EAea -", 15, "e1a1e8a8", "EQeq"},
        // A file without its rook, or a king off its row, gives no right.
        {"rk2r2r/8/8/8/8/8/8/RK2R2R w FDfd -", 0, "", "-"},
        {"r3r2r/1k6/8/8/8/8/1K6/R3R2R w EAea -", 0, "", "-"},
        // A KQkq letter without its rook gives no right either.
        {"4k3/8/8/8/8/8/8/4K3 w KQkq -", 0, "", "-"},
        {"4k3/8/8/8/8/8/8/3K3R w KQ -", 1, "h1", "K"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        Position pos = FromFen(c.fen);
        EXPECT_EQ(pos.castling, c.rights);
        std::string rooks;
        char square[3];
        for (int right = 0; right < CastlingRights; ++right) {
            if (pos.castling & (1 << right)) {
                rooks += SquareToText(pos.castlingPaths[right].rook, square);
            }
        }
        EXPECT_EQ(rooks, c.rooks);
        std::string fen = Fen(pos);
        EXPECT_EQ(fen.substr(fen.find(' ') + 3, fen.rfind(' ') - fen.find(' ') - 3), c.printed);
    }
}

TEST(Chess960Fen, KeysOfStandardRightsStayAndOthersDiffer) {
    Position standard = FromFen(StartFen);
    Position shredder = FromFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w HAha - 0 1");
    EXPECT_EQ(PositionKey(standard), standard.hash ^ 15 ^ 64);
    EXPECT_EQ(PositionKey(shredder), PositionKey(standard));
    EXPECT_EQ(Fen(shredder), Fen(standard));
    // The same placement and castling byte with another rook is another position.
    uint64_t outer = PositionKey(FromFen("rk2r2r/8/8/8/8/8/8/RK2R2R w K -"));
    uint64_t inner = PositionKey(FromFen("rk2r2r/8/8/8/8/8/8/RK2R2R w E -"));
    uint64_t none = PositionKey(FromFen("rk2r2r/8/8/8/8/8/8/RK2R2R w - -"));
    EXPECT_NE(outer, inner);
    EXPECT_NE(outer, none);
    EXPECT_NE(inner, none);
}

// King and rook squares after each castling, and its texts in every notation.
TEST(Chess960Castling, FromAnyStart) {
    struct Case {
        const char* fen;
        const char* kingToItsSquare;
        const char* kingTakesRook;
        const char* castles;
        const char* king;  // after the castling
        const char* rook;
    } cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "e1g1", "e1h1", "O-O", "g1", "f1"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "e1c1", "e1a1", "O-O-O", "c1", "d1"},
        // Only the rook moves: the king stands on its square already.
        {"4k3/8/8/8/8/8/8/6KR w K -", "g1g1", "g1h1", "O-O", "g1", "f1"},
        // Only the king moves, over its own rook's square.
        {"4k3/8/8/8/8/8/8/3R1K2 w Q -", "f1c1", "f1d1", "O-O-O", "c1", "d1"},
        // King and rook change places.
        {"4k3/8/8/8/8/8/8/5KR1 w K -", "f1g1", "f1g1", "O-O", "g1", "f1"},
        // The king goes one square, the rook over the king's.
        {"4k3/8/8/8/8/8/8/RK6 w Q -", "b1c1", "b1a1", "O-O-O", "c1", "d1"},
        // The king goes five squares, over its rook.
        {"4k3/8/8/8/8/8/8/1KR5 w K -", "b1g1", "b1c1", "O-O", "g1", "f1"},
        {"1kr5/8/8/8/8/8/8/4K3 b k -", "b8g8", "b8c8", "O-O", "g8", "f8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        for (auto [text, style] : {std::pair{c.kingToItsSquare, CastlingText::KingToItsSquare},
                                   std::pair{c.kingTakesRook, CastlingText::KingTakesRook},
                                   std::pair{c.castles, CastlingText::Castles}}) {
            CastlingTextFor notation(style);
            Position pos = FromFen(c.fen);
            Position before = pos;
            Move castle = 0;
            MoveList list;
            GenerateAllMoves(list, pos);
            char buffer[6];
            for (int i = 0; i < list.count; ++i) {
                Move m = MoveAt(list, i);
                if (IsCastling(m) && std::string(MoveToText(m, buffer)) == text) castle = m;
            }
            ASSERT_NE(castle, 0u) << text;
            char san[SanBufferSize];
            EXPECT_STREQ(MoveToSan(castle, pos, san), c.castles);
            EXPECT_EQ(Parse(pos, c.castles), castle);
            if (style != CastlingText::KingToItsSquare) {
                EXPECT_EQ(Parse(pos, text), castle);
            }
            int us = pos.sideToMove;
            ASSERT_TRUE(MakeMove(pos, castle));
            EXPECT_EQ(pos.board[At(c.king)], King | us);
            EXPECT_EQ(pos.board[At(c.rook)], Rook | us);
            EXPECT_EQ(pos.kingSquare[us], At(c.king));
            EXPECT_EQ(PopCount(pos.colourBits[us]), PopCount(before.colourBits[us]));
            EXPECT_EQ(pos.castling & (us == White ? 3 : 12), 0);
            EXPECT_NE(pos.castling & (IsKingSideCastling(castle) ? 16 : 32) << 2 * us, 0);
            EXPECT_TRUE(IsConsistent(pos));
            UnmakeMove(pos);
            ExpectSamePosition(pos, before);
        }
    }
}

// With the king one square from its destination, the coordinate text of the castling is the
// plain king move's: that text names the king move, and castling is written O-O-O.
TEST(Chess960Castling, KingStepTextNamesTheKingMove) {
    Position pos = FromFen("4k3/8/8/8/8/8/8/RK6 w Q -");
    Move step = Parse(pos, "b1c1");
    ASSERT_NE(step, 0u);
    EXPECT_FALSE(IsCastling(step));
    EXPECT_TRUE(IsCastling(Parse(pos, "O-O-O")));
    CastlingTextFor notation(CastlingText::KingTakesRook);
    EXPECT_EQ(Parse(pos, "b1c1"), step);
    EXPECT_TRUE(IsCastling(Parse(pos, "b1a1")));
}

TEST(Chess960Castling, EverySquareOfThePathCounts) {
    struct Case {
        const char* fen;
        size_t castlings;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/RK6 w Q -", 1},
        {"4k3/8/8/8/8/8/8/RKN5 w Q -", 0},   // the king's destination taken
        {"4k3/8/8/8/8/8/8/RK1N4 w Q -", 0},  // the rook's destination taken
        {"4k3/8/8/8/8/8/8/RK2N3 w Q -", 1},  // beyond both
        {"4k3/8/8/8/8/4b3/8/RK6 w Q -", 0},  // the king's destination attacked
        {"4k3/8/8/8/8/8/8/1KR5 w K -", 1},
        {"4k3/8/8/8/8/8/8/1KR1N3 w K -", 0},  // a square the king crosses
        {"4k3/8/8/8/8/8/8/1KR3N1 w K -", 0},  // the king's destination taken
        {"4k3/8/8/8/8/8/8/1KR2N2 w K -", 0},  // the rook's destination taken
        {"4k3/8/8/8/8/8/8/1KR4N w K -", 1},   // beyond both
        {"3rk3/8/8/8/8/8/8/1KR5 w K -", 0},   // a square the king crosses attacked
        {"1r2k3/8/8/8/8/8/8/1KR5 w K -", 0},  // in check
        {"4k3/8/8/8/8/8/8/3R1K2 w Q -", 1},
        {"2r1k3/8/8/8/8/8/8/3R1K2 w Q -", 0},  // the destination attacked
        {"1r2k3/8/8/8/8/8/8/3R1K2 w Q -", 1},  // b1 is not on the way
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Castlings(FromFen(c.fen)).size(), c.castlings) << c.fen;
    }
    // The destination attacked only through the castling rook's square: generated, but
    // refused when made, and neither counted nor predicted legal.
    Position pos = FromFen("4k3/8/8/8/8/8/8/rR3K2 w Q -");
    Move castle = Parse(pos, "O-O-O");
    ASSERT_NE(castle, 0u);
    Position before = pos;
    EXPECT_FALSE(IsLegalMove(pos, castle));
    EXPECT_FALSE(MakeMove(pos, castle));
    ExpectSamePosition(pos, before);
    EXPECT_EQ(CountLegalMoves(pos), 9);
}

TEST(Chess960Castling, RightsGoWithTheirKingAndRook) {
    struct Case {
        const char* move;
        const char* printedAfter;
    } cases[] = {
        {"e1e2", "Qeq"},   // the inner rook that castles
        {"h1h2", "KQeq"},  // the other rook of the wing: the inner one is outermost now
        {"a1a2", "Eeq"},  {"b1c1", "eq"},  // the king
        {"e1e8", "Qq"},                    // the rook taken on its square
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move);
        Position pos = FromFen("rk2r2r/8/8/8/8/8/8/RK2R2R w EQeq -");
        Position before = pos;
        ASSERT_TRUE(MakeMove(pos, Parse(pos, c.move)));
        std::string fen = Fen(pos);
        EXPECT_EQ(fen.substr(fen.find(' ') + 3, fen.rfind(' ') - fen.find(' ') - 3),
                  c.printedAfter);
        // The key is that of the same position read from its text.
        EXPECT_EQ(PositionKey(pos), PositionKey(FromFen(fen.c_str())));
        UnmakeMove(pos);
        ExpectSamePosition(pos, before);
    }
}

// Perft totals of Debian's stockfish 15.1 ("setoption name UCI_Chess960 value true",
// "position fen FEN", "go perft 4"): start positions by number, double Chess960 starts, and
// positions a few random legal moves from a start that keep some rights (every other one
// with a castling among its moves), and the corner cases of the castling tests.
struct Chess960Perft {
    const char* name;
    const char* fen;
    uint64_t depth4;
};

const Chess960Perft Chess960Perfts[] = {
    {"start 0", "bbqnnrkr/pppppppp/8/8/8/8/PPPPPPPP/BBQNNRKR w HFhf - 0 1", 201143},
    {"start 1", "bqnbnrkr/pppppppp/8/8/8/8/PPPPPPPP/BQNBNRKR w HFhf - 0 1", 198393},
    {"start 2", "bqnnrbkr/pppppppp/8/8/8/8/PPPPPPPP/BQNNRBKR w HEhe - 0 1", 200096},
    {"start 105", "qnrbbnkr/pppppppp/8/8/8/8/PPPPPPPP/QNRBBNKR w HChc - 0 1", 200999},
    {"start 226", "bnrqkbnr/pppppppp/8/8/8/8/PPPPPPPP/BNRQKBNR w HChc - 0 1", 195322},
    {"start 334", "nrqkrbbn/pppppppp/8/8/8/8/PPPPPPPP/NRQKRBBN w EBeb - 0 1", 135922},
    {"start 466", "brnnkbrq/pppppppp/8/8/8/8/PPPPPPPP/BRNNKBRQ w GBgb - 0 1", 199790},
    {"start 518", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w HAha - 0 1", 197281},
    {"start 600", "rbqnbkrn/pppppppp/8/8/8/8/PPPPPPPP/RBQNBKRN w GAga - 0 1", 200493},
    {"start 711", "rkbqnnrb/pppppppp/8/8/8/8/PPPPPPPP/RKBQNNRB w GAga - 0 1", 201714},
    {"start 859", "rknrbnqb/pppppppp/8/8/8/8/PPPPPPPP/RKNRBNQB w DAda - 0 1", 201143},
    {"start 900", "rbbkqrnn/pppppppp/8/8/8/8/PPPPPPPP/RBBKQRNN w FAfa - 0 1", 163798},
    {"start 958", "rkrnnbbq/pppppppp/8/8/8/8/PPPPPPPP/RKRNNBBQ w CAca - 0 1", 198482},
    {"start 959", "rkrnnqbb/pppppppp/8/8/8/8/PPPPPPPP/RKRNNQBB w CAca - 0 1", 201143},
    {"double 397 564", "rbbnknrq/pppppppp/8/8/8/8/PPPPPPPP/QRNBNKBR w HBga - 0 1", 201417},
    {"double 177 925", "rkrbqnbn/pppppppp/8/8/8/8/PPPPPPPP/BNRBNKRQ w GCca - 0 1", 195733},
    {"double 910 45", "nnqbrkbr/pppppppp/8/8/8/8/PPPPPPPP/RKQRNBBN w DAhe - 0 1", 165363},
    {"double 298 938", "rkrnbbqn/pppppppp/8/8/8/8/PPPPPPPP/QNRKBBRN w GCca - 0 1", 182254},
    {"double 864 792", "rbqkbnrn/pppppppp/8/8/8/8/PPPPPPPP/BBQRKRNN w FDga - 0 1", 164720},
    {"double 841 538", "rnkqbbnr/pppppppp/8/8/8/8/PPPPPPPP/RKNBBRQN w FAha - 0 1", 182809},
    {"double 732 388", "qbbrnnkr/pppppppp/8/8/8/8/PPPPPPPP/RBKNQNBR w HAhd - 0 1", 202463},
    {"double 779 316", "nbqrkrbn/pppppppp/8/8/8/8/PPPPPPPP/QRKNBRNB w FBfd - 0 1", 163973},
    {"walk 320 320 +7", "bbnrqkrn/1ppp1p1p/4p3/p5p1/P1P2P2/8/1P1PP1PP/BBNRQRKN b gd - 0 4", 599894},
    {"walk 135 129 +13", "bnrbq1kr/2pppp2/p1p3p1/7p/1P1P1n1P/5P2/P1P1P1P1/NRBQ1KRB b GBhc - 0 7",
     351185},
    {"walk 809 482 +7", "bqr1kbnr/ppppp2p/2n2p2/6p1/B1P5/2Q4P/PP1PPPP1/RK2BNRN b GAhc - 1 4",
     782826},
    {"walk 327 327 +22", "nr1qk1n1/1p1bp3/2p3pB/p2pbr1p/P2Pp2P/1N4P1/1PP2P2/1R1QKRN1 w FBb - 1 12",
     1031653},
    {"walk 916 326 +22", "1rbqk2n/1p1pp3/4p1rb/p1p1P2p/7P/8/1BPP1PP1/RB1KR2N w EAb - 2 12", 443583},
    {"walk 702 172 +19", "1bkr1nbr/pp2p1qp/1n1p2P1/2p2p1R/5N2/P2N4/1PPPPPP1/RQK2BB1 b A - 0 10",
     1114664},
    {"walk 63 277 +6", "nrbbk2q/pppppprp/6n1/6pQ/8/1P2P3/P1PP1PPP/NNR1KRBB w FCb - 3 4", 505662},
    {"walk 46 696 +7", "rbqkbnnr/ppp2p1p/3pp1p1/8/P7/3P1P2/1PPQP1PP/NN1RKBBR b HDha - 1 4", 633325},
    {"walk 879 112 +11", "bbnqr1kr/pp2ppp1/2pp3p/8/5n2/3P2PP/PPP1P1B1/QRKRNNB1 b DBhe - 0 6",
     793270},
    {"walk 96 349 +14", "1rkbqrb1/p2ppp1p/n7/Ppp3p1/N6n/5P2/1PPPP1PP/BBQNR1KR w HEfb - 4 8",
     384819},
    {"walk 126 126 +16", "nqrnkbbr/1Bp2p1p/p3p3/3p4/1P6/1NNPPPp1/P1P3PP/1QR1K1BR w HChc - 0 9",
     628178},
    {"walk 860 573 +18", "r1kbnr1q/p1p2b1p/np1p1p2/4p3/1PPP3P/5pP1/P1N1PP1B/RBK1RN2 w EAfa - 0 10",
     344175},
    {"walk 170 170 +6", "1rnkbb1r/ppppp1pp/1n6/5p2/P7/1q6/NPPPPPPP/NR1KBBQR w HBhb - 3 4", 560814},
    {"walk 650 590 +15", "qr1krbbn/pp3ppp/3Np3/2p5/5P2/P7/1PPPPBPP/R1KR1nQ1 b DAeb - 0 8", 677301},
    {"walk 794 690 +15", "br1k1b1r/1pqpnpp1/4p3/5n1p/P1PP1P1P/8/RP2P1P1/1QKN1BRN b Ghb - 0 8",
     706556},
    {"walk 906 906 +15", "rkqrb2n/p1ppnp2/1p5p/4p1p1/1P3P2/2BPb3/PQP1P1PP/RK1R1BNN b DAda - 5 8",
     602637},
    {"walk 530 530 +15", "br1kqbn1/pppp3r/4p1p1/Q4p1p/n5P1/1P1P1N2/2P1PP1P/BRNK1B1R b HBb - 0 8",
     2231689},
    {"walk 44 44 +7", "nbnqrkbr/pppp1ppp/8/4p3/5P2/1N2B3/PPPPP1PP/1BNQRK1R b HEh - 5 4", 549439},
    {"walk 83 83 +6", "b1nrkrqb/ppppp1pp/5p2/8/1nP1P3/3N4/PP1P1PPP/BN1RKRQB w FDfd - 0 4", 384920},
    {"walk 763 644 +17", "rbb1krqn/pppp1p2/6pp/4pP2/P2P4/6PP/2n1PB1Q/RKNN1R1B b FAfa - 0 9",
     585436},
    {"walk 592 592 +9", "bbr1qkrn/p1pppppp/8/1p3n2/P2P4/2P5/1P1QPPPP/BBR1NRKN b gc - 1 5", 994264},
    {"walk 93 441 +10", "r1nbbqkr/1pppppp1/p6p/3n4/5P2/P1PP1R2/1P2P1PP/NNRBK1BQ w Cha - 0 6",
     746349},
    {"walk 600 266 +8", "nrknbbqr/1ppp1pp1/p7/4p2p/4PPP1/4N3/PPPP3P/RBQ1BKRN w GAhb - 0 5", 647125},
    {"walk 793 815 +18", "rk1nr1bb/1qp3pp/1p6/p2ppp2/7n/1P1P1PN1/P1PBP1P1/RQKB1N1R w Aea - 0 10",
     768041},
    {"corner through the rook", "4k3/8/8/8/8/8/8/rR3K2 w B - 0 1", 22885},
    {"corner king step", "r3k3/8/8/8/8/8/8/RK6 w Aa - 0 1", 29718},
    {"corner swap", "5kr1/8/8/8/8/8/8/5KR1 w Gg - 0 1", 19312},
    {"corner rook only", "6kr/8/8/8/8/8/8/6KR w Hh - 0 1", 18794},
    {"corner king over rook", "3r1k2/8/8/8/8/8/8/3R1K2 w Dd - 0 1", 53815},
    {"corner long king", "1kr5/8/8/8/8/8/8/1KR5 w Cc - 0 1", 47018},
};

TEST(Chess960Perft, MatchesStockfishAtDepthFour) {
    for (const Chess960Perft& c : Chess960Perfts) {
        Position pos = FromFen(c.fen);
        EXPECT_EQ(Perft(pos, 4), c.depth4) << c.name << ": " << c.fen;
    }
}

// Read, printed as X-FEN and read again: the same position, rooks and key; mirrored twice:
// the same again, and the mirror counts the same tree.
TEST(Chess960Fen, RoundTripsAndMirrors) {
    for (const Chess960Perft& c : Chess960Perfts) {
        SCOPED_TRACE(c.fen);
        Position pos = FromFen(c.fen);
        std::string fen = Fen(pos);
        Position again = FromFen(fen.c_str());
        again.fiftyCounter = pos.fiftyCounter;  // the four fields carry no counters
        again.ply = pos.ply;
        ExpectSamePosition(again, pos);
        for (int right = 0; right < CastlingRights; ++right) {
            if (pos.castling & (1 << right)) {
                EXPECT_EQ(again.castlingPaths[right].rook, pos.castlingPaths[right].rook);
            }
        }
        EXPECT_EQ(PositionKey(again), PositionKey(pos));
        EXPECT_EQ(Fen(again), fen);
        Position mirrored = pos;
        MirrorPosition(mirrored);
        EXPECT_EQ(Perft(mirrored, 2), Perft(pos, 2));
        MirrorPosition(mirrored);
        EXPECT_EQ(Fen(mirrored), fen);
        EXPECT_EQ(PositionKey(mirrored), PositionKey(pos));
    }
}

}  // namespace
