#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/bitboard.h"
#include "board/zobrist.h"
#include "eval_setup.h"
#include "position_builder.h"

namespace {

int StructureScore(const char* fen) {
    return ProbePawnTable(TestPawnTable(), FromFen(fen)).score;
}

Bitboard Squares(std::initializer_list<Square> squares) {
    Bitboard bb = 0;
    for (Square s : squares) bb |= SquareBit(s);
    return bb;
}

// The kings on e1 and e8 and pawns on the given squares (ranks 2 to 7), White to move.
std::string KingsAndPawns(const std::vector<Square>& white, const std::vector<Square>& black) {
    char board[64];
    for (char& c : board) c = '.';
    board[4] = 'k';
    board[60] = 'K';
    for (Square s : white) board[s] = 'P';
    for (Square s : black) board[s] = 'p';
    return PlacementText(board) + " w - - 0 1";
}

}  // namespace

TEST(PawnStructure, DoubledPawnsCostFifteenForEachPawnInFront) {
    // Each pawn alone scores its square value and the isolated penalty; what a file of two
    // or three adds on top of that is the doubled penalty.
    int e2 = StructureScore("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1");
    int e3 = StructureScore("4k3/8/8/8/8/4P3/8/4K3 w - - 0 1");
    int e4 = StructureScore("4k3/8/8/8/4P3/8/8/4K3 w - - 0 1");
    EXPECT_EQ(StructureScore("4k3/8/8/8/8/4P3/4P3/4K3 w - - 0 1") - e2 - e3, -15);
    EXPECT_EQ(StructureScore("4k3/8/8/8/4P3/4P3/4P3/4K3 w - - 0 1") - e2 - e3 - e4, -30);
    int e7 = StructureScore("4k3/4p3/8/8/8/8/8/4K3 w - - 0 1");
    int e6 = StructureScore("4k3/8/4p3/8/8/8/8/4K3 w - - 0 1");
    EXPECT_EQ(StructureScore("4k3/4p3/4p3/8/8/8/8/4K3 w - - 0 1") - e7 - e6, 15);
}

TEST(PawnStructure, PenaltiesAndSquareValues) {
    struct Case {
        const char* fen;
        int score;
    } cases[] = {
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", -15},          // isolated
        {"4k3/8/8/8/4P3/8/8/4K3 w - - 0 1", 20 - 15},      // isolated on a centre square
        {"4k3/8/8/8/8/4P3/3P4/4K3 w - - 0 1", 10 - 5},     // d2 is backward
        {"4k3/8/8/8/8/8/3PP3/4K3 w - - 0 1", 0},           // side by side: neither
        {"4k3/8/8/8/8/8/P7/4K3 w - - 0 1", -15},           // the edge file has no neighbour
        {"4k3/3p4/4p3/8/8/8/8/4K3 w - - 0 1", -(10 - 5)},  // mirror of the backward case
    };
    for (const Case& c : cases) EXPECT_EQ(StructureScore(c.fen), c.score) << c.fen;
}

TEST(PawnStructure, PassedPawns) {
    struct Case {
        const char* fen;
        Bitboard white, black;
    } cases[] = {
        // e4 against d5: each has an enemy pawn ahead on a neighbouring file.
        {"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", 0, 0},
        // Side by side on the fifth rank both count as passed.
        {"4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1", Squares({28}), Squares({27})},
        // An enemy pawn on the own file stops both, in front or behind.
        {"4k3/8/4p3/8/8/4P3/8/4K3 w - - 0 1", 0, 0},
        {"4k3/8/4P3/8/8/4p3/8/4K3 w - - 0 1", 0, 0},
        // A pawn two files away does not matter.
        {"4k3/2p5/8/8/4P3/8/8/4K3 w - - 0 1", Squares({36}), Squares({10})},
        // Doubled passed pawns are both passed.
        {"4k3/8/8/8/P7/P7/8/4K3 w - - 0 1", Squares({32, 40}), 0},
    };
    for (const Case& c : cases) {
        const PawnEntry& entry = ProbePawnTable(TestPawnTable(), FromFen(c.fen));
        EXPECT_EQ(entry.whitePassed, c.white) << c.fen;
        EXPECT_EQ(entry.blackPassed, c.black) << c.fen;
    }
}

TEST(PawnTable, HitScoresLikeAFreshEntry) {
    TestRandom random{4242};
    std::vector<Position> positions;
    for (int g = 0; g < 30; ++g) {
        Position pos;
        SetStartPosition(pos);
        for (int ply = 0; ply < 20 + g * 3 && PlayRandomMove(pos, random, PlayStyle(g % 3));
             ++ply) {
        }
        positions.push_back(pos);
    }
    for (const Position& pos : positions) {
        ClearPawnTable(TestPawnTable());
        int fresh = FullEval(pos);
        EXPECT_EQ(FullEval(pos), fresh);
        // The same pawns with a piece removed: its entry is found and reused.
        Position other = pos;
        Bitboard pieces = Occupied(other) & ~other.pieceBits[WhitePawn] &
                          ~other.pieceBits[BlackPawn] & ~other.pieceBits[WhiteKing] &
                          ~other.pieceBits[BlackKing];
        if (!pieces) continue;
        Square s = LowestSquare(pieces);
        int code = PieceAt(other, s);
        RemovePiece(other, s);
        other.material[ColourOf(code)] -= PieceValues[code];
        other.pieceCount[code] -= 1;
        ASSERT_EQ(other.pawnHash, pos.pawnHash);
        int reused = FullEval(other);
        ClearPawnTable(TestPawnTable());
        EXPECT_EQ(FullEval(other), reused);
    }
}

TEST(PawnTable, KeysSharingTheirLowBitsStillMiss) {
    // Two pawn structures whose keys agree in the low 20 bits but differ above: a check of
    // fewer than the full 32 bits would take one for the other.
    struct Structure {
        std::vector<Square> white, black;
        uint32_t key;
    };
    std::vector<Structure> structures;
    for (Square a = 8; a < 56; ++a)
        for (Square b = a + 1; b < 56; ++b) {
            structures.push_back({{a, b}, {}, PawnKeys[a][WhitePawn] ^ PawnKeys[b][WhitePawn]});
            structures.push_back({{a}, {b}, PawnKeys[a][WhitePawn] ^ PawnKeys[b][BlackPawn]});
            structures.push_back({{b}, {a}, PawnKeys[b][WhitePawn] ^ PawnKeys[a][BlackPawn]});
        }
    const Structure* first = nullptr;
    const Structure* second = nullptr;
    for (size_t i = 0; i < structures.size() && !first; ++i)
        for (size_t j = i + 1; j < structures.size(); ++j)
            if (((structures[i].key ^ structures[j].key) & 0xFFFFF) == 0 &&
                structures[i].key != structures[j].key) {
                first = &structures[i];
                second = &structures[j];
                break;
            }
    ASSERT_NE(first, nullptr);
    Position a = FromFen(KingsAndPawns(first->white, first->black).c_str());
    Position b = FromFen(KingsAndPawns(second->white, second->black).c_str());
    ASSERT_EQ(a.pawnHash, first->key);
    ClearPawnTable(TestPawnTable());
    int freshB = FullEval(b);
    FullEval(a);
    EXPECT_EQ(FullEval(b), freshB);
}

TEST(PawnTable, PawnlessPositionsAreSymmetricWhateverTheTableHolds) {
    // A pawn structure whose entry is the one pawnless positions use (key 0, index 0).
    // Every white pawn key has bit 1 set, so the structure needs an even number of them.
    std::vector<Square> white, black;
    bool found = false;
    for (Square a = 8; a < 56 && !found; ++a)
        for (Square b = a + 1; b < 56 && !found; ++b)
            for (Square c = 8; c < 56 && !found; ++c) {
                uint32_t key =
                    PawnKeys[a][WhitePawn] ^ PawnKeys[b][WhitePawn] ^ PawnKeys[c][BlackPawn];
                if (c != a && c != b && key != 0 && (key & (PawnTableSize - 1)) == 0) {
                    white = {a, b};
                    black = {c};
                    found = true;
                }
            }
    ASSERT_TRUE(found);
    const char* pawnless[] = {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "8/8/3k4/8/8/2QK4/8/7r b - - 0 1",
                              "1n2k3/8/8/8/8/8/8/2B1K3 w - - 0 1", "4k3/8/8/8/8/8/8/4K3 b - - 0 1"};
    for (const char* fen : pawnless) {
        Position pos = FromFen(fen);
        Position mirrored = pos;
        MirrorPosition(mirrored);
        ClearPawnTable(TestPawnTable());
        int fresh = FullEval(pos);
        FullEval(FromFen(KingsAndPawns(white, black).c_str()));
        EXPECT_NE(TestPawnTable().entries[0].key, 0u);
        EXPECT_EQ(FullEval(mirrored), fresh) << fen;
        EXPECT_EQ(FullEval(pos), fresh) << fen;
    }
}
