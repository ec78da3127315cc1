/*
 * Pins the evaluation tables to written-out numbers, so that a change in how they are built shows
 * up here and not just as a shifted score. Squares run from a8 = 0 along each rank down to h1 =
 * 63. The helpers copy chosen squares or the front of a table into a vector, which lets one
 * comparison cover a whole list. The tables must be filled before these tests run.
 */
#include <gtest/gtest.h>

#include <vector>

#include "eval_setup.h"

namespace {

// One square of each centre value v = -3 ... 3: a8, b8, c8, d8, d7, d6, d5.
const Square CentreValueSquares[7] = {0, 1, 2, 3, 11, 19, 27};

std::vector<int> Row(const int* table, const Square* squares, int n) {
    std::vector<int> row;
    for (int i = 0; i < n; ++i) row.push_back(table[squares[i]]);
    return row;
}

std::vector<int> Whole(const int* table, int n) {
    return std::vector<int>(table, table + n);
}

}  // namespace

// Values that don't divide evenly are cut toward zero: the bishop's 20 * 2 / 3 gives 13 and its
// negative -13, not -14.
TEST(EvalTables, PieceSquareValuesByCentreValue) {
    const Square* sq = CentreValueSquares;
    EXPECT_EQ(Row(KnightPst, sq, 7), (std::vector<int>{-30, -20, -10, 0, 10, 20, 30}));
    EXPECT_EQ(Row(BishopPst, sq, 7), (std::vector<int>{-20, -13, -6, 0, 6, 13, 20}));
    EXPECT_EQ(Row(KingMiddlePst, sq, 7), (std::vector<int>{30, 20, 10, 0, -10, -20, -30}));
    EXPECT_EQ(Row(KingEndPst, sq, 7), (std::vector<int>{-40, -26, -13, 0, 13, 26, 40}));
}

TEST(EvalTables, KnightTableFollowsTheCentreBoard) {
    // clang-format off
    const int centre[64] = {
        -3, -2, -1, 0, 0, -1, -2, -3,
        -2, -1,  0, 1, 1,  0, -1, -2,
        -1,  0,  1, 2, 2,  1,  0, -1,
         0,  1,  2, 3, 3,  2,  1,  0,
         0,  1,  2, 3, 3,  2,  1,  0,
        -1,  0,  1, 2, 2,  1,  0, -1,
        -2, -1,  0, 1, 1,  0, -1, -2,
        -3, -2, -1, 0, 0, -1, -2, -3,
    };
    // clang-format on
    for (Square s = 0; s < 64; ++s) EXPECT_EQ(KnightPst[s], 10 * centre[s]) << s;
}

// The table is not symmetric top to bottom: square 19 (d6) gives 20, but its mirror 43 (d3) gives
// 10.
TEST(EvalTables, PawnTableRewardsTheCentre) {
    struct Case {
        Square sq;
        int value;
    } cases[] = {{36, 20}, {35, 20}, {27, 20}, {19, 20}, {20, 20}, {42, 10},
                 {45, 10}, {43, 10}, {34, 10}, {29, 10}, {26, 10}, {48, 0},
                 {52, 0},  {40, 0},  {31, 0},  {11, 0},  {18, 0},  {60, 0}};
    for (const Case& c : cases) EXPECT_EQ(PawnPst[c.sq], c.value) << c.sq;
}

TEST(EvalTables, MobilityDistanceAndShelterValues) {
    EXPECT_EQ(Whole(BishopMobility, 14),
              (std::vector<int>{-45, -31, -19, -8, 1, 10, 18, 25, 31, 36, 40, 42, 44, 45}));
    EXPECT_EQ(Whole(RookMobility, 15),
              (std::vector<int>{-30, -21, -14, -7, 0, 5, 10, 15, 18, 22, 25, 27, 28, 29, 30}));
    // An even fall from 80 to 0 in 14 steps, fractions dropped: entry 3 is 80 * 11 / 14 = 62.
    EXPECT_EQ(Whole(QueenKingDistance, 15),
              (std::vector<int>{80, 74, 68, 62, 57, 51, 45, 40, 34, 28, 22, 17, 11, 5, 0}));
    EXPECT_EQ(Whole(KingShelter, 10),
              (std::vector<int>{0, -5, -11, -22, -38, -61, -77, -88, -94, -100}));
}

TEST(EvalTables, KnightOutpostSquares) {
    const int outposts[] = {19, 20, 26, 27, 28, 29, 33, 34, 35, 36, 37, 38};  // d6 ... g4
    int count = 0;
    for (Square s = 0; s < 64; ++s) count += KnightOutpost[s];
    // With the twelve listed squares at 1 each, a sum of 12 leaves nothing for the others.
    EXPECT_EQ(count, 12);
    for (Square s : outposts) EXPECT_EQ(KnightOutpost[s], 1) << s;
}
