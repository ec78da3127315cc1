#include "search/tablebasesearch.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "search/sharedsearch.h"
#include "search_fixture.h"
#include "syzygy/tablebase.h"

namespace {

const std::string TablesPath = std::string(TALUN_TEST_DATA) + "/../../shared/syzygy";
const std::string FathomFixture = std::string(TALUN_TEST_DATA) + "/data/syzygy/fathom.txt";

// White mates with bishop and knight in 58 plies; ten of the twelve moves keep the win, and
// b1f5, c1e2 and c1d3 keep it within 58.
const char* const BishopKnightWin = "8/8/8/8/8/2k5/8/KBN5 w - - 0 1";
const char* const BishopKnightLoss = "8/8/8/8/8/2k5/8/KBN5 b - - 0 1";
// Rook and pawn against rook, drawn; four rook moves lose.
const char* const RookPawnDraw = "8/8/1k6/8/3P4/8/1r6/3K1R2 b - - 0 1";

std::set<std::string> MoveTexts(const MoveList& list) {
    std::set<std::string> texts;
    char buffer[8];
    for (int i = 0; i < list.count; ++i) texts.insert(MoveToText(MoveAt(list, i), buffer));
    return texts;
}

std::set<std::string> Texts(std::initializer_list<const char*> moves) {
    return std::set<std::string>(moves.begin(), moves.end());
}

TEST(TablebaseScores, OutcomeScoresUnderAndWithoutTheFiftyMoveRule) {
    struct {
        WdlOutcome outcome;
        int withRule, withoutRule;
    } cases[] = {
        {WdlWin, TablebaseWinIn(3), TablebaseWinIn(3)},
        {WdlCursedWin, 0, TablebaseWinIn(3)},
        {WdlDraw, 0, 0},
        {WdlBlessedLoss, 0, TablebaseLossIn(3)},
        {WdlLoss, TablebaseLossIn(3), TablebaseLossIn(3)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OutcomeScore(c.outcome, 3, true), c.withRule) << c.outcome;
        EXPECT_EQ(OutcomeScore(c.outcome, 3, false), c.withoutRule) << c.outcome;
    }
    // Beyond every evaluation, short of every mate the search can find.
    EXPECT_GT(TablebaseLossIn(MaxPly), MatedIn(MaxPly));
    EXPECT_FALSE(IsMateScore(TablebaseWinIn(0)));
    EXPECT_TRUE(IsTablebaseScore(TablebaseWinIn(MaxPly)));
    EXPECT_FALSE(IsTablebaseScore(MateIn(MaxPly)));
}

TEST(TablebaseScores, TableKeepsATablebaseScoreRelativeToItsPosition) {
    FreshTable(1);
    Position pos = PositionFromFen(BishopKnightWin);
    StoreHash(pos, 0, 5, TablebaseWinIn(4), LowerBound, 4);
    int score = 0;
    Move move = 0;
    ASSERT_TRUE(ProbeHash(pos, TablebaseWinIn(7), TablebaseWinIn(7) + 1, 5, 2, score, move));
    EXPECT_EQ(score, TablebaseWinIn(7) + 1);  // the bound, TablebaseWinIn(2), reaches beta
    HashEntry entry;
    ASSERT_TRUE(FindHashEntry(pos, entry));
    EXPECT_EQ(entry.score, TablebaseWinIn(0));
}

TEST(TablebaseScores, ShownScoreIsTheVerdictUnlessTheSearchFoundItsMate) {
    struct {
        RootVerdict verdict;
        int searched, shown;
    } cases[] = {
        {{false, 0}, 123, 123},
        {{true, TablebaseWinIn(0)}, 450, TablebaseWinIn(0)},
        {{true, TablebaseWinIn(0)}, TablebaseWinIn(5), TablebaseWinIn(0)},
        {{true, TablebaseWinIn(0)}, MateIn(9), MateIn(9)},
        {{true, 0}, 300, 0},
        {{true, 0}, MateIn(9), 0},
        {{true, TablebaseLossIn(0)}, -80, TablebaseLossIn(0)},
        {{true, TablebaseLossIn(0)}, MatedIn(12), MatedIn(12)},
        {{true, TablebaseLossIn(0)}, MateIn(3), TablebaseLossIn(0)},
    };
    for (const auto& c : cases) {
        sharedSearch.request.rootVerdict = c.verdict;
        EXPECT_EQ(ShownScore(c.searched), c.shown) << c.verdict.score << " " << c.searched;
    }
    sharedSearch.request.rootVerdict = RootVerdict();
}

// The shared tables, loaded once for the suite; each test skips when they are missing.
class TablebaseSearch : public testing::Test {
   protected:
    static void SetUpTestSuite() { loaded = InitTablebases(TablesPath.c_str()).largestPieces >= 5; }
    static void TearDownTestSuite() { InitTablebases(""); }
    void SetUp() override {
        if (!loaded) GTEST_SKIP() << "the five-piece tables are missing from " << TablesPath;
    }
    void TearDown() override { EndTestSearch(); }

    // The request's tablebase use adopted as a search of root would adopt it.
    static const AdoptedRequest& Adopt(const Position& root, TablebaseUse use = TablebaseUse(),
                                       MoveLine rootMoves = {}) {
        SearchRequest request = RequestFor(root);
        request.tablebases = use;
        request.rootMoves = rootMoves;
        BeginTestSearch(NotSearching, request);
        return sharedSearch.request;
    }
    static bool loaded;
};

bool TablebaseSearch::loaded = false;

TEST_F(TablebaseSearch, RootKeepsTheMovesOfTheBestRank) {
    TablebaseUse withoutRule;
    withoutRule.fiftyMoveRule = false;
    struct {
        const char* fen;
        TablebaseUse use;
        std::set<std::string> kept;
        int verdict;
    } cases[] = {
        // Of the ten moves that win, the three shortest ways.
        {BishopKnightWin, {}, Texts({"b1f5", "c1e2", "c1d3"}), TablebaseWinIn(0)},
        // 42 plies gone, the mate in 58 comes just within the rule; at 43 it is a cursed win, a
        // draw under the rule, still taken the shortest way should the defence err.
        {"8/8/8/8/8/2k5/8/KBN5 w - - 42 1", {}, Texts({"b1f5", "c1e2", "c1d3"}), TablebaseWinIn(0)},
        {"8/8/8/8/8/2k5/8/KBN5 w - - 43 1", {}, Texts({"b1f5", "c1e2", "c1d3"}), 0},
        {"8/8/8/8/8/2k5/8/KBN5 w - - 43 1", withoutRule, Texts({"b1f5", "c1e2", "c1d3"}),
         TablebaseWinIn(0)},
        // A capture that keeps the win zeroes the count at once: the shortest way of all.
        {"8/8/3k4/8/3r4/2Q5/4R3/4K3 w - - 0 1", {}, Texts({"c3d4"}), TablebaseWinIn(0)},
        // Every loss is as good as another.
        {BishopKnightLoss, {}, Texts({"c3d2", "c3b4", "c3c4", "c3d4"}), TablebaseLossIn(0)},
        {RookPawnDraw,
         {},
         Texts({"b6a5", "b6b5", "b6a6", "b6c6", "b6a7", "b6b7", "b6c7", "b2b1", "b2a2", "b2g2",
                "b2h2", "b2b3", "b2b4", "b2b5"}),
         0},
    };
    for (const auto& c : cases) {
        const AdoptedRequest& adopted = Adopt(PositionFromFen(c.fen), c.use);
        EXPECT_TRUE(adopted.rootVerdict.known) << c.fen;
        EXPECT_EQ(adopted.rootVerdict.score, c.verdict) << c.fen;
        EXPECT_TRUE(adopted.filtered) << c.fen;
        EXPECT_EQ(MoveTexts(adopted.rootMoves), c.kept) << c.fen;
    }
}

TEST_F(TablebaseSearch, NoRootMoveThatRepeatsAPositionTheThirdTime) {
    struct {
        std::initializer_list<const char*> moves;
        std::set<std::string> kept;
    } cases[] = {
        // Once round: c1e2 is still one of the shortest ways, its position would stand on the
        // board a second time only.
        {{"c1e2", "c3d2", "e2c1", "d2c3"}, Texts({"b1f5", "c1e2", "c1d3"})},
        // The position after c1e2 has stood twice (the second time from g3): a third draws.
        {{"c1e2", "c3d2", "e2g3", "d2c3", "g3e2", "c3d2", "e2c1", "d2c3"}, Texts({"b1f5", "c1d3"})},
    };
    for (const auto& c : cases) {
        Position root = PositionFromFen(BishopKnightWin);
        PlayMoves(root, c.moves);
        const AdoptedRequest& adopted = Adopt(root);
        EXPECT_EQ(adopted.rootVerdict.score, TablebaseWinIn(0));
        EXPECT_EQ(MoveTexts(adopted.rootMoves), c.kept) << c.moves.size();
    }
}

TEST_F(TablebaseSearch, RootRanksOnlyTheRequestsMoves) {
    Position root = PositionFromFen(BishopKnightWin);
    struct {
        MoveLine named;
        std::set<std::string> kept;
        int verdict;
    } cases[] = {
        {{FindMove(root, "b1c2"), FindMove(root, "b1g6")}, Texts({"b1g6"}), TablebaseWinIn(0)},
        {{FindMove(root, "b1c2"), FindMove(root, "c1b3")}, Texts({"b1c2", "c1b3"}), 0},
    };
    for (const auto& c : cases) {
        const AdoptedRequest& adopted = Adopt(root, TablebaseUse(), c.named);
        EXPECT_EQ(adopted.rootVerdict.score, c.verdict);
        EXPECT_EQ(MoveTexts(adopted.rootMoves), c.kept);
    }
}

TEST_F(TablebaseSearch, SearchStoppedAtOnceStillPlaysAMoveThatKeepsTheWin) {
    SearchRequest request = RequestFor(PositionFromFen(BishopKnightWin));
    request.limits.nodeLimit = 1;
    FreshTable();
    SearchResult result = RunRequest(request);
    ASSERT_FALSE(result.line.empty());
    char buffer[8];
    EXPECT_TRUE(
        MoveTexts(sharedSearch.request.rootMoves).count(MoveToText(result.line[0], buffer)));
    EXPECT_EQ(MoveTexts(sharedSearch.request.rootMoves).size(), 3u);
}

TEST_F(TablebaseSearch, WithoutDistanceFilesTheOutcomesRank) {
    // The WDL files alone, linked into a folder of this run's own: a folder of a fixed name
    // keeps the links of an earlier run, which may point at tables long gone.
    std::string pattern = testing::TempDir() + "wdl_onlyXXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::string folder = pattern;
    std::vector<std::string> links;
    DIR* shared = opendir(TablesPath.c_str());
    ASSERT_NE(shared, nullptr);
    while (dirent* file = readdir(shared)) {
        std::string name = file->d_name;
        if (name.size() > 5 && name.compare(name.size() - 5, 5, ".rtbw") == 0) {
            links.push_back(folder + "/" + name);
            symlink((TablesPath + "/" + name).c_str(), links.back().c_str());
        }
    }
    closedir(shared);
    ASSERT_EQ(InitTablebases(folder.c_str()).largestPieces, 5);
    struct {
        const char* fen;
        std::set<std::string> kept;
        int verdict;
    } cases[] = {
        // Every win alike: the distance is not known.
        {BishopKnightWin,
         Texts({"a1a2", "b1a2", "b1d3", "b1e4", "b1f5", "b1g6", "b1h7", "c1a2", "c1e2", "c1d3"}),
         TablebaseWinIn(0)},
        {RookPawnDraw,
         Texts({"b6a5", "b6b5", "b6a6", "b6c6", "b6a7", "b6b7", "b6c7", "b2b1", "b2a2", "b2g2",
                "b2h2", "b2b3", "b2b4", "b2b5"}),
         0},
    };
    for (const auto& c : cases) {
        const AdoptedRequest& adopted = Adopt(PositionFromFen(c.fen));
        EXPECT_EQ(adopted.rootVerdict.score, c.verdict) << c.fen;
        EXPECT_EQ(MoveTexts(adopted.rootMoves), c.kept) << c.fen;
    }
    loaded = InitTablebases(TablesPath.c_str()).largestPieces >= 5;
    for (const std::string& link : links) unlink(link.c_str());
    rmdir(folder.c_str());
}

TEST_F(TablebaseSearch, RootOutsideTheTablesIsLeftToTheSearch) {
    TablebaseUse fourPieces;
    fourPieces.probeLimit = 4;
    TablebaseUse none;
    none.probeLimit = 0;
    struct {
        const char* fen;
        TablebaseUse use;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/R3K3 w Q - 0 1", {}},               // a castling right
        {"4k2r/8/8/3n4/4P3/8/8/R3K3 w - - 0 1", {}},          // six pieces
        {"8/8/1k6/8/3P4/8/1r6/3K1R2 b - - 0 1", fourPieces},  // beyond the limit
        {BishopKnightWin, none},
    };
    for (const auto& c : cases) {
        const AdoptedRequest& adopted = Adopt(PositionFromFen(c.fen), c.use);
        EXPECT_FALSE(adopted.rootVerdict.known) << c.fen;
        EXPECT_FALSE(adopted.filtered) << c.fen;
    }
}

TEST_F(TablebaseSearch, ProbeBelowTheRootCutsOrNarrowsAndIsStored) {
    enum Expect { CutsAt, AtLeast, AtMost, NotProbed };
    TablebaseUse deep;
    deep.probeDepth = 4;
    TablebaseUse threePieces;
    threePieces.probeLimit = 3;
    constexpr int Ply = 2, Depth = 3;
    struct {
        const char* fen;
        TablebaseUse use;
        int alpha, beta;
        Expect expect;
        int score;
        uint8_t bound;
    } cases[] = {
        // A win fails high at once, a lower bound; inside the window it raises alpha.
        {BishopKnightWin, {}, 0, 1, CutsAt, TablebaseWinIn(Ply), LowerBound},
        {BishopKnightWin, {}, -Infinity, Infinity, AtLeast, TablebaseWinIn(Ply), 0},
        // A loss fails low, an upper bound; inside the window it caps the score.
        {BishopKnightLoss, {}, -1, 0, CutsAt, TablebaseLossIn(Ply), UpperBound},
        {BishopKnightLoss, {}, -Infinity, Infinity, AtMost, TablebaseLossIn(Ply), 0},
        // A draw is exact in any window.
        {RookPawnDraw, {}, -Infinity, Infinity, CutsAt, 0, Exact},
        {RookPawnDraw, {}, 50, 51, CutsAt, 0, Exact},
        // Not after a quiet move, not too shallow, not beyond the limit, not with castling.
        {"8/8/8/8/8/2k5/8/KBN5 w - - 1 1", {}, 0, 1, NotProbed, 0, 0},
        {BishopKnightWin, deep, 0, 1, NotProbed, 0, 0},
        {BishopKnightWin, threePieces, 0, 1, NotProbed, 0, 0},
        {"4k3/8/8/8/8/8/8/R3K3 w Q - 0 1", {}, 0, 1, NotProbed, 0, 0},
    };
    for (const auto& c : cases) {
        Position pos = PositionFromFen(c.fen);
        SearchRequest request;
        request.tablebases = c.use;
        SearchThread& t = PrepareSearch(pos, 16, request);
        int score = AlphaBeta(t, c.alpha, c.beta, Depth, Ply, false);
        HashEntry entry;
        bool stored = FindHashEntry(pos, entry);
        switch (c.expect) {
            case CutsAt:
                EXPECT_EQ(score, c.score) << c.fen;
                EXPECT_EQ(t.nodes, 1u) << c.fen;
                ASSERT_TRUE(stored) << c.fen;
                EXPECT_EQ(entry.bound, c.bound) << c.fen;
                EXPECT_EQ(entry.depth, Depth + TablebaseDepthBonus) << c.fen;
                // Stored relative to its own position.
                EXPECT_EQ(entry.score, c.score == 0  ? 0
                                       : c.score > 0 ? TablebaseWinIn(0)
                                                     : TablebaseLossIn(0))
                    << c.fen;
                break;
            case AtLeast:
                EXPECT_GE(score, c.score) << c.fen;
                EXPECT_GT(t.nodes, 1u) << c.fen;
                break;
            case AtMost:
                EXPECT_LE(score, c.score) << c.fen;
                EXPECT_GT(t.nodes, 1u) << c.fen;
                break;
            case NotProbed:
                EXPECT_FALSE(IsTablebaseScore(score)) << c.fen;
                break;
        }
        EXPECT_EQ(uint64_t(t.tbHits) > 0, c.expect != NotProbed) << c.fen;
    }
}

// Run under ThreadSanitizer too.
class TablebaseSearchThreads : public TablebaseSearch {};

TEST_F(TablebaseSearchThreads, CaptureIntoTheTablesIsFoundAndCountedOnEveryThread) {
    // exd5 leaves rook and pawn against rook, which black to move draws: the search sees
    // it through the tables.
    const char* fen = "4k2r/8/8/3n4/4P3/8/8/R5K1 w - - 0 1";
    for (int threads : {1, 4}) {
        SetThreadCount(threads);
        SearchResult result = SearchToDepth(PositionFromFen(fen), 6);
        EXPECT_GT(SearchedTbHits(Thread()), 0u) << threads;
        EXPECT_GE(SearchedTbHits(Thread()), uint64_t(Thread().tbHits)) << threads;
        EXPECT_FALSE(sharedSearch.request.rootVerdict.known);
        ASSERT_FALSE(result.line.empty());
    }
    SetThreadCount(1);
}

TEST_F(TablebaseSearch, WithoutTablesNothingIsProbed) {
    InitTablebases("");
    const AdoptedRequest& adopted = Adopt(PositionFromFen(BishopKnightWin));
    EXPECT_EQ(adopted.probePieces, 0);
    EXPECT_FALSE(adopted.rootVerdict.known);
    SearchResult result = SearchToDepth(PositionFromFen(BishopKnightWin), 4);
    EXPECT_EQ(uint64_t(Thread().tbHits), 0u);
    EXPECT_FALSE(IsTablebaseScore(result.score));
    loaded = InitTablebases(TablesPath.c_str()).largestPieces >= 5;
}

// One line of the fathom fixture: the position, its outcome word and the moves that win,
// draw (or win or lose only beyond the fifty-move rule) and lose.
struct FixtureLine {
    std::string fen, wdl;
    std::set<std::string> win, draw, loss;
};

std::vector<FixtureLine> ReadFixture() {
    std::vector<FixtureLine> lines;
    std::ifstream in(FathomFixture);
    std::string text;
    while (std::getline(in, text)) {
        if (text.empty() || text[0] == '#') continue;
        std::vector<std::string> fields;
        size_t start = 0, end;
        while ((end = text.find(" ; ", start)) != std::string::npos) {
            fields.push_back(text.substr(start, end - start));
            start = end + 3;
        }
        fields.push_back(text.substr(start));
        if (fields.size() < 6) continue;
        FixtureLine line{fields[0], fields[1], {}, {}, {}};
        for (size_t i = 3; i < fields.size(); ++i) {
            std::istringstream words(fields[i]);
            std::string name, move;
            words >> name;
            std::set<std::string>* moves = name == "win:"    ? &line.win
                                           : name == "draw:" ? &line.draw
                                           : name == "loss:" ? &line.loss
                                                             : nullptr;
            if (!moves) continue;
            while (words >> move) moves->insert(move);
        }
        lines.push_back(line);
    }
    return lines;
}

TEST_F(TablebaseSearch, SearchedMoveKeepsTheOutcomeOnASampleOfTheFixture) {
    std::vector<FixtureLine> fixture = ReadFixture();
    if (fixture.empty()) GTEST_SKIP() << "no fixture at " << FathomFixture;
    // Every line that has a move to choose, spread over the whole file.
    std::vector<const FixtureLine*> playable;
    for (const FixtureLine& line : fixture) {
        if (line.win.size() + line.draw.size() + line.loss.size() > 1) playable.push_back(&line);
    }
    constexpr size_t Sample = 150;
    size_t step = std::max<size_t>(1, playable.size() / Sample);
    size_t searched = 0;
    char buffer[8];
    for (size_t i = 0; i < playable.size(); i += step) {
        const FixtureLine& line = *playable[i];
        SearchResult result = SearchToDepth(PositionFromFen(line.fen.c_str()), 4, 4);
        ASSERT_FALSE(result.line.empty()) << line.fen;
        std::string move = MoveToText(result.line[0], buffer);
        int shown = ShownScore(result.score);
        if (line.wdl == "Win") {
            EXPECT_TRUE(line.win.count(move)) << line.fen << " " << move;
            EXPECT_GE(shown, TablebaseWinBound) << line.fen;
        } else if (line.wdl == "Loss") {
            EXPECT_LE(shown, -TablebaseWinBound) << line.fen;
        } else {
            EXPECT_TRUE(line.draw.count(move)) << line.fen << " " << move;
            EXPECT_EQ(shown, 0) << line.fen;
        }
        ++searched;
    }
    EXPECT_GE(searched, 100u);
}

}  // namespace
