#include "search/tableline.h"

#include "search_fixture.h"

namespace {

constexpr const char* Middlegame =
    "r1bq1rk1/p1p1bpp1/1pn1pn1p/3p4/2PP3B/2N1PN2/PP3PPP/2RQKB1R w K - 0 9";

// Stores move as the table's move of the position that the moves lead to from pos.
void StoreMoveAfter(Position pos, std::initializer_list<const char*> moves, const char* move) {
    PlayMoves(pos, moves);
    StoreHash(pos, FindMove(pos, move), 1, 0, Exact, 0);
}

MoveLine Line(Position pos, std::initializer_list<const char*> moves) {
    MoveLine line;
    for (const char* text : moves) {
        Move m = FindMove(pos, text);
        line.push_back(m);
        MakeMove(pos, m);
    }
    return line;
}

// Searches root twice to depth 8 from an empty table, completing every line of the first
// search from the table in between when asked to; the nodes of the second search.
uint64_t SearchTwice(const Position& root, bool complete, SearchResult& first,
                     SearchResult& second) {
    SearchRequest request = RequestFor(root);
    request.limits.depthLimit = 8;
    SearchThread& thread = PrepareSearch(root, 16, request);
    first = DeepenOnMainThread(request);
    if (complete) {
        for (int length = 1; length <= 10; ++length) CompleteFromTable(root, {}, length);
    }
    second = DeepenOnMainThread(request);
    return thread.nodes;
}

// A position searched again finds its children in the table and keeps only its first move;
// the table gives back the rest. Completing lines only reads the table: the second search
// counts the same nodes with or without it.
TEST(TableLine, ASecondSearchOfAPositionGetsItsWholeLine) {
    Position root = PositionFromFen(Middlegame);
    SearchResult first, second;
    uint64_t plain = SearchTwice(root, false, first, second);
    EXPECT_EQ(SearchTwice(root, true, first, second), plain);
    int length = int(first.line.size());
    ASSERT_GE(length, 8);
    ASSERT_LT(second.line.size(), 2u) << "the second search keeps its whole line by itself";
    EXPECT_EQ(LineText(CompleteFromTable(root, second.line, length)), LineText(first.line));
    EXPECT_EQ(CompleteFromTable(root, second.line, 2).size(), 2u);
    EXPECT_EQ(LineText(CompleteFromTable(root, first.line, length)), LineText(first.line));
}

TEST(TableLine, StopsAtAnIllegalMoveARepetitionOrTheLength) {
    Position start;
    SetStartPosition(start);
    ResizeHash(1);
    StoreMoveAfter(start, {}, "g1f3");
    StoreMoveAfter(start, {"g1f3"}, "g8f6");
    StoreMoveAfter(start, {"g1f3", "g8f6"}, "f3g1");
    StoreMoveAfter(start, {"g1f3", "g8f6", "f3g1"}, "f6g8");
    // The fourth move would bring back the starting position.
    EXPECT_EQ(LineText(CompleteFromTable(start, {}, 10)), "g1f3 g8f6 f3g1");
    EXPECT_EQ(LineText(CompleteFromTable(start, Line(start, {"g1f3"}), 10)), "g1f3 g8f6 f3g1");
    EXPECT_EQ(LineText(CompleteFromTable(start, {}, 2)), "g1f3 g8f6");
    // A line that is long enough, or that already repeats, is left as it is.
    EXPECT_EQ(LineText(CompleteFromTable(start, Line(start, {"e2e4", "e7e5"}), 2)), "e2e4 e7e5");

    // A table move that the position does not generate (it belongs to another position).
    Position other = PositionFromFen(Middlegame);
    StoreHash(other, FindMove(start, "b1c3"), 1, 0, Exact, 0);
    EXPECT_EQ(LineText(CompleteFromTable(other, {}, 5)), "");
    // A move that the position generates but that leaves its king in check.
    Position pinned = PositionFromFen("4k3/4r3/8/8/8/8/4B3/4K3 w - - 0 1");
    StoreHash(pinned, FindMove(pinned, "e2d3"), 1, 0, Exact, 0);
    EXPECT_EQ(LineText(CompleteFromTable(pinned, {}, 5)), "");
}

}  // namespace
