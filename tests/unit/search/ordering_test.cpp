/*
 * Checks how the search orders its moves. ScoreMoves gives each move of a list a number from the
 * hash move, captures, killers and history; PickNextMove then brings the best remaining move to
 * the front one slot at a time, and DeferMove puts a busy move off to the end of the list.
 * UpdateHistory and UpdateKillers fill the tables that the scoring reads. The tables are static in
 * these tests, so ClearHistory gives each one an empty start.
 */
#include "search/ordering.h"

#include <vector>

#include "search/see.h"
#include "search_fixture.h"

namespace {

TEST(PickNextMove, TakesTheBestAndKeepsTheEarlierOfEqualScores) {
    MoveList list;
    const int32_t scores[] = {5, 9, 7, 9};
    list.count = 4;
    for (int i = 0; i < 4; i++) list.entries[i] = {Move(100 + i), scores[i]};
    // A pick swaps, it does not shift: 101 moves to slot 0 and 100 takes the slot 101 came from.
    // Slots before the given index are left alone, so the picks must run in order from 0.
    PickNextMove(list, 0);
    EXPECT_EQ(list.entries[0].move, 101u);
    EXPECT_EQ(list.entries[0].score, 9);
    EXPECT_EQ(list.entries[1].move, 100u);
    EXPECT_EQ(list.entries[1].score, 5);
    EXPECT_EQ(list.entries[2].move, 102u);
    EXPECT_EQ(list.entries[2].score, 7);
    EXPECT_EQ(list.entries[3].move, 103u);
    // The remaining picks come out in descending order, the later 9 next.
    PickNextMove(list, 1);
    EXPECT_EQ(list.entries[1].move, 103u);
    PickNextMove(list, 2);
    EXPECT_EQ(list.entries[2].move, 102u);
    PickNextMove(list, 3);
    EXPECT_EQ(list.entries[3].move, 100u);
}

// The form without a ceiling serves as the reference. Both get identical lists and must agree
// after each pick, ties included. The numbers come from a fixed seed, so a failure repeats on
// every run.
TEST(PickNextMove, TheCeilingFormPicksInTheSameOrder) {
    uint32_t random = 12345;
    for (int round = 0; round < 500; round++) {
        MoveList plain, bounded;
        plain.count = bounded.count = 1 + round % 60;
        for (int i = 0; i < plain.count; i++) {
            // Unsigned arithmetic wraps by definition. The score uses the upper half of the number
            // because the low bits of such a generator repeat quickly. Scores run from -2 to at
            // most 4, and in every seventh round they are all equal.
            random = random * 1103515245u + 12345u;
            // Few distinct values, so that ties are common.
            int32_t score = int32_t((random >> 16) % (1 + round % 7)) - 2;
            plain.entries[i] = bounded.entries[i] = {Move(i + 1), score};
        }
        // The ceiling is passed on from pick to pick, so one variable has to live through the
        // whole loop over a list.
        int32_t ceiling = 12345;
        for (int i = 0; i < plain.count; i++) {
            PickNextMove(plain, i);
            PickNextMove(bounded, i, ceiling);
            ASSERT_EQ(bounded.entries[i].move, plain.entries[i].move) << round << " " << i;
        }
    }
}

TEST(DeferMove, DeferredMovesComeLastInTheirOrderAndOnlyOnce) {
    MoveList list;
    const int32_t scores[] = {50, 40, 30, 20, 10};
    list.count = 5;
    for (int i = 0; i < 5; i++) list.entries[i] = {Move(100 + i), scores[i]};
    std::vector<Move> searched;
    int32_t ceiling = 0;
    // list.count is read again on every turn because deferring makes the list longer: five moves
    // take seven turns here. When 101 comes up the second time DeferMove returns false, so it is
    // searched although it is still busy; without that the loop would not end.
    for (int i = 0; i < list.count; i++) {
        PickNextMove(list, i, ceiling);
        Move m = list.entries[i].move;
        // 101 and 103 are busy every time they come up.
        if ((m == 101 || m == 103) && DeferMove(list, i)) continue;
        searched.push_back(m);
    }
    EXPECT_EQ(searched, (std::vector<Move>{100, 102, 104, 101, 103}));

    MoveList full;
    full.count = MaxMoves;
    for (int i = 0; i < MaxMoves; i++) full.entries[i] = {Move(i + 1), 0};
    // A full list has no room for another entry, so the move is refused and the caller has to
    // search it right away.
    EXPECT_FALSE(DeferMove(full, 3));
    EXPECT_EQ(full.count, MaxMoves);
}

TEST(ScoreMoves, RanksHashMoveCapturesKillersAndHistory) {
    static OrderingTables tables;
    ClearHistory(tables);
    // White: knight can take the d5 pawn (defended by c6) or move quietly; pawn e4 takes d5.
    Position pos = PositionFromFen("4k3/8/2p5/3p4/4P3/2N5/8/4K3 w - - 0 1");
    Move pawnTakes = FindMove(pos, "e4d5"), knightTakes = FindMove(pos, "c3d5");
    Move quiet = FindMove(pos, "c3b5"), killerMove = FindMove(pos, "c3a4");
    Move mateKillerMove = FindMove(pos, "e1f2"), historyMove = FindMove(pos, "e1d2");
    // A move that was not found would be 0 and quietly drop out of the comparisons below.
    ASSERT_TRUE(pawnTakes && knightTakes && quiet && killerMove && mateKillerMove && historyMove);
    tables.history[MovePiece(historyMove)][MoveTo(historyMove)] = 77;

    MoveList list;
    GenerateAllMoves(list, pos);
    // Set for ply 0, the same ply that is passed to ScoreMoves as its last argument.
    tables.killer[0] = killerMove;
    tables.mateKiller[0] = mateKillerMove;
    ScoreMoves(list, pos, knightTakes, tables, 0);
    // The branches follow the ranking: the hash move is tested first, since knightTakes is also a
    // capture. The last branch covers quiet moves without history, c3b5 among them.
    for (int i = 0; i < list.count; i++) {
        Move m = list.entries[i].move;
        int32_t expected;
        if (m == knightTakes) {
            expected = HashMoveScore;  // a capture, but the hash move comes first
        } else if (m == pawnTakes) {
            expected = CaptureScore + StaticExchange(pos, m, OrderingForm);
        } else if (m == killerMove) {
            expected = KillerScore;
        } else if (m == mateKillerMove) {
            expected = MateKillerScore;
        } else if (m == historyMove) {
            expected = 77;
        } else {
            expected = 0;
        }
        EXPECT_EQ(list.entries[i].score, expected) << i;
    }
    // The pawn wins a pawn: the knight backs it up.
    EXPECT_EQ(StaticExchange(pos, pawnTakes, OrderingForm), 100);

    // A move that is both killers scores as the mate killer; a losing capture still ranks
    // above both.
    tables.killer[0] = tables.mateKiller[0] = quiet;
    // Hash move 0 matches nothing, so knightTakes now gets its ordinary capture score.
    ScoreMoves(list, pos, 0, tables, 0);
    for (int i = 0; i < list.count; i++) {
        Move m = list.entries[i].move;
        if (m == quiet) {
            EXPECT_EQ(list.entries[i].score, MateKillerScore);
        }
        if (m == knightTakes) {
            EXPECT_EQ(list.entries[i].score, CaptureScore - 200);
            EXPECT_GT(list.entries[i].score, MateKillerScore);
        }
    }
}

TEST(ScoreMoves, PromotionsCountAsCaptures) {
    static OrderingTables tables;
    ClearHistory(tables);
    Position pos = PositionFromFen("1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1");
    MoveList list;
    GenerateAllMoves(list, pos);
    ScoreMoves(list, pos, 0, tables, 0);
    int promotions = 0;
    for (int i = 0; i < list.count; i++) {
        Move m = list.entries[i].move;
        if (!MovePromotion(m)) continue;
        promotions++;
        EXPECT_EQ(list.entries[i].score, CaptureScore + StaticExchange(pos, m, OrderingForm));
    }
    // Four pieces by a7a8 and four by taking the rook on b8. The quiet four are scored by the
    // exchange value too, although they capture nothing.
    EXPECT_EQ(promotions, 8);
}

TEST(UpdateHistory, AddsDepthSquaredAndHalvesEverythingAtTheLimit) {
    static OrderingTables tables;
    ClearHistory(tables);
    Move quiet = EncodeMove(52, 36, WhitePawn);                   // e2e4
    Move capture = EncodeMove(36, 27, WhitePawn, BlackPawn);      // e4xd5
    Move promotion = EncodeMove(8, 0, WhitePawn, 0, WhiteQueen);  // a7a8q
    // Depth is squared, so its sign does not matter: 3 adds 9, then -2 adds 4 and makes 13. A
    // capture adds nothing, but a promotion without a capture does count as quiet here.
    UpdateHistory(tables, quiet, 3);
    EXPECT_EQ(tables.history[WhitePawn][36], 9);
    UpdateHistory(tables, quiet, -2);
    EXPECT_EQ(tables.history[WhitePawn][36], 13);
    UpdateHistory(tables, capture, 5);
    EXPECT_EQ(tables.history[WhitePawn][27], 0);
    UpdateHistory(tables, promotion, 2);
    EXPECT_EQ(tables.history[WhitePawn][0], 4);

    // Reaching the limit halves the whole table, not just the entry that grew, so the entries keep
    // their proportions. Halves are rounded down: 7 becomes 3 and 4 becomes 2.
    tables.history[BlackKnight][10] = 7;
    tables.history[WhitePawn][36] = HistoryLimit - 4;
    UpdateHistory(tables, quiet, 2);  // reaches 268435455 exactly
    EXPECT_EQ(tables.history[WhitePawn][36], 134217727);
    EXPECT_EQ(tables.history[BlackKnight][10], 3);
    EXPECT_EQ(tables.history[WhitePawn][0], 2);

    tables.history[WhitePawn][36] = HistoryLimit - 5;
    UpdateHistory(tables, quiet, 2);  // one below: no halving
    EXPECT_EQ(tables.history[WhitePawn][36], HistoryLimit - 1);
    EXPECT_EQ(tables.history[BlackKnight][10], 3);
}

TEST(UpdateKillers, MateScoresGoToTheMateKiller) {
    static OrderingTables tables;
    ClearHistory(tables);
    Move quiet = EncodeMove(62, 45, WhiteKnight);  // g1f3
    Move other = EncodeMove(57, 42, WhiteKnight);  // b1c3
    struct {
        int score;
        bool mate;
    } cases[] = {{32710, true},  {32705, true}, {32768, true},
                 {32704, false}, {300, false},  {-32760, false}};
    // The border lies between 32704 and 32705. A large negative score means being mated and goes
    // to the ordinary killer. Only one of the two slots is filled, the other has to stay 0.
    for (const auto& c : cases) {
        ClearHistory(tables);
        UpdateKillers(tables, quiet, c.score, 3);
        EXPECT_EQ(tables.mateKiller[3], c.mate ? quiet : 0u) << c.score;
        EXPECT_EQ(tables.killer[3], c.mate ? 0u : quiet) << c.score;
    }
    // The newer killer replaces the older; other plies are untouched.
    UpdateKillers(tables, other, 50, 3);
    EXPECT_EQ(tables.killer[3], other);
    EXPECT_EQ(tables.killer[2], 0u);
    EXPECT_EQ(tables.killer[4], 0u);
    // Captures and promotions never become killers.
    UpdateKillers(tables, EncodeMove(36, 27, WhitePawn, BlackPawn), 100, 5);
    UpdateKillers(tables, EncodeMove(8, 0, WhitePawn, 0, WhiteQueen), 32710, 5);
    EXPECT_EQ(tables.killer[5], 0u);
    EXPECT_EQ(tables.mateKiller[5], 0u);

    // ClearHistory empties the killers along with the history; the loop then visits 14 piece codes
    // by 64 squares.
    ClearHistory(tables);
    EXPECT_EQ(tables.killer[3], 0u);
    for (int i = 0; i < 14 * 64; i++) EXPECT_EQ(tables.history[i / 64][i % 64], 0);
}

}  // namespace
