#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "eval_setup.h"
#include "position_builder.h"

namespace {

const char* const MirrorFile = TALUN_TEST_DATA "/data/mirror_positions.fen";

// The score of a position and of its colour-reversed mirror image, both from the side to
// move, must agree.
void ExpectSymmetric(const Position& pos) {
    char fen[FenBufferSize];
    Position mirrored = pos;
    MirrorPosition(mirrored);
    EXPECT_EQ(FullEval(pos), FullEval(mirrored)) << GetFen(pos, fen);
}

std::vector<std::string> ReadLines(const char* path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Random games of each style; visit receives every position reached.
template <typename Visit>
void PlayGames(uint64_t seed, int games, int maxPlies, Visit visit) {
    TestRandom random{seed};
    for (int g = 0; g < games; ++g) {
        PlayStyle style = PlayStyle(g % 3);
        Position pos;
        SetStartPosition(pos);
        int plies = 10 + random.Below(maxPlies - 10);
        for (int ply = 0; ply < plies && PlayRandomMove(pos, random, style); ++ply)
            visit(pos, random);
    }
}

struct MaterialSet {
    const char* letters;
    int count;
};

// Pawnless endings, several queens and promoted pieces beyond a full set (phase above 32).
const MaterialSet PlacedSets[] = {
    {"Kk", 4},
    {"KBk", 6},
    {"KNk", 6},
    {"KRk", 6},
    {"KQk", 6},
    {"KQkr", 10},
    {"KRkb", 10},
    {"KRkn", 10},
    {"KBBkn", 10},
    {"KBNk", 10},
    {"KQkq", 10},
    {"KRRkq", 10},
    {"KQQkq", 10},
    {"KQQQkr", 10},
    {"KNNk", 6},
    {"KBkn", 6},
    {"KRBkr", 10},
    {"KQBNkq", 10},
    {"KPk", 10},
    {"KPPkp", 10},
    {"KRPkr", 10},
    {"KQPPkq", 10},
    {"KBPkn", 10},
    {"KPPPkppp", 10},
    {"KNPPkbpp", 10},
    {"KRRPPPPkrrpppp", 10},
    {"KQQRRBBNNPPPPkqrrbbnnpppppp", 12},
    {"KQQQRRBBNNkqqrrbbnnpp", 12},
    {"KQQQQQkqqqqq", 8},
    {"KQQQQQQQQQkq", 6},
    {"KRRRRBBBBkrrnnnnpp", 8},
    {"KQQRRBBNNPPPPPPkqqrrbbnnpppppp", 12},
};

}  // namespace

TEST(EvalSymmetry, RandomGamesAreSymmetric) {
    PlayGames(0x9E3779B97F4A7C15ULL, 150, 250,
              [](const Position& pos, TestRandom&) { ExpectSymmetric(pos); });
}

TEST(EvalSymmetry, RandomPlacementsAreSymmetric) {
    TestRandom random{12345};
    Position pos;
    for (const MaterialSet& set : PlacedSets)
        for (int i = 0; i < 20; ++i) {
            PlaceRandomly(pos, random, set.letters);
            ExpectSymmetric(pos);
        }
}

TEST(EvalSymmetry, ShippedPositionFileIsSymmetricAndVaried) {
    std::vector<std::string> lines = ReadLines(MirrorFile);
    ASSERT_GE(lines.size(), 300u);
    int pawnless = 0, highPhase = 0, severalQueens = 0, blackToMove = 0, castling = 0, ep = 0;
    Position pos;
    for (const std::string& line : lines) {
        ASSERT_TRUE(SetFromFen(pos, line.c_str())) << line;
        ExpectSymmetric(pos);
        pawnless += pos.pieceCount[WhitePawn] + pos.pieceCount[BlackPawn] == 0;
        highPhase += pos.phaseMaterial[White] > 32 || pos.phaseMaterial[Black] > 32;
        severalQueens += pos.pieceCount[WhiteQueen] > 1 || pos.pieceCount[BlackQueen] > 1;
        blackToMove += pos.sideToMove == Black;
        castling += pos.castling != 0;
        ep += pos.epSquare != NoSquare;
    }
    int n = int(lines.size());
    EXPECT_GE(pawnless, 50);
    EXPECT_GE(highPhase, 20);
    EXPECT_GE(severalQueens, 30);
    EXPECT_GT(blackToMove, n / 4);
    EXPECT_LT(blackToMove, 3 * n / 4);
    EXPECT_GE(castling, 30);
    EXPECT_GE(ep, 10);
}

TEST(EvalSymmetry, DegeneratePositionsAreSafe) {
    const char* symmetric[] = {
        // Passed pawns standing on their own first rank, with the defender to move.
        "k7/8/8/8/8/8/8/K3P3 b - - 0 1",
        "3p3k/8/8/8/8/8/8/K7 w - - 0 1",
        // Pawns on their promotion rank.
        "4P2k/8/8/8/8/8/8/K6p w - - 0 1",
        "4P2k/8/8/8/8/8/8/K6p b - - 0 1",
        // A board full of queens.
        "QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQK/qqqqqqqk/qqqqqqqq/qqqqqqqq/qqqqqqqq w - - 0 1",
        "8/8/8/8/8/8/8/8 w - - 0 1",
    };
    for (const char* fen : symmetric) ExpectSymmetric(FromFen(fen));
    // Without a king the score is only required to exist.
    const char* kingless[] = {"4k3/8/8/8/8/8/8/Q7 w - - 0 1", "8/8/8/3p4/8/8/8/4K3 b - - 0 1"};
    for (const char* fen : kingless) FullEval(FromFen(fen));
}

// Arbitrary placement text: pawns on their first or last rank, missing or extra kings,
// pieces beyond any game. Every position gets a score; with one king a side it is symmetric.
TEST(EvalSymmetry, ArbitraryPlacementsAreSafe) {
    const char alphabet[] = "pnbrqkPNBRQK12345678//";
    TestRandom random{2718281828};
    Position pos;
    for (int i = 0; i < 5000; ++i) {
        std::string fen;
        int length = random.Below(90);
        for (int c = 0; c < length; ++c) fen += alphabet[random.Below(sizeof alphabet - 1)];
        fen += random.Below(2) ? " w - - 0 1" : " b - - 0 1";
        SetFromFen(pos, fen.c_str());
        if (pos.pieceCount[WhiteKing] == 1 && pos.pieceCount[BlackKing] == 1)
            ExpectSymmetric(pos);
        else
            FullEval(pos);
    }
}

// Regenerates the shipped position file; run on purpose with
// unit_tests --gtest_also_run_disabled_tests --gtest_filter='*WriteMirrorPositions'
TEST(EvalSymmetry, DISABLED_WriteMirrorPositions) {
    std::vector<std::string> fens;
    char fen[FenBufferSize];
    PlayGames(20101231, 120, 220, [&](const Position& pos, TestRandom& random) {
        bool wanted = random.Below(30) == 0 || (pos.epSquare != NoSquare && random.Below(8) == 0);
        if (wanted) fens.push_back(GetFen(pos, fen));
    });
    TestRandom random{77};
    Position pos;
    for (const MaterialSet& set : PlacedSets)
        for (int i = 0; i < set.count; ++i) {
            PlaceRandomly(pos, random, set.letters);
            fens.push_back(GetFen(pos, fen));
        }
    FILE* out = fopen(MirrorFile, "w");
    ASSERT_NE(out, nullptr);
    for (const std::string& line : fens) fprintf(out, "%s\n", line.c_str());
    fclose(out);
}
