// The Syzygy prober against values fathom gives for the same files, against the tables' own
// consistency (a position's outcome is the best of its moves' outcomes), on damaged files,
// and from several threads at once.
#include "syzygy/tablebase.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "board/attacks.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "syzygy/tablematerial.h"

namespace {

const std::string SharedTables = std::string(TALUN_TEST_DATA) + "/../../shared/syzygy";
const std::string SmallTables = std::string(TALUN_TEST_DATA) + "/data/tables";

bool FileExists(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0;
}

#define REQUIRE_SHARED_TABLES()                                                        \
    if (!FileExists(SharedTables + "/KRPvKR.rtbz"))                                    \
    GTEST_SKIP() << "the shared Syzygy tables are missing (looked in " << SharedTables \
                 << "): these cases need every 3-4 piece table and KRPvKR"

std::string collected;
void Collect(const char* text) {
    collected += text;
}
const TextSink CollectingSink{Collect, nullptr};

Position FromFen(const char* fen) {
    Position pos;
    EXPECT_TRUE(SetFromFen(pos, fen)) << fen;
    return pos;
}

struct KnownCase {
    const char* fen;
    WdlOutcome wdl;
    int dtz;
};

// fathom's WDL and DTZ (its DTZ unsigned; a mated side it calls won with DTZ 0, where ours is
// lost, one ply from the mate's capture-free count).
const KnownCase FathomCases[] = {
    {"4k3/8/8/8/8/8/8/4KQ2 w - - 0 1", WdlWin, 15},
    {"4k3/8/8/8/8/8/8/4KQ2 b - - 0 1", WdlLoss, -18},
    {"8/8/8/8/8/8/8/1k1K1BN1 w - - 0 1", WdlWin, 48},
    {"8/8/3B1r2/8/6K1/8/2R4k/8 b - - 0 1", WdlLoss, -58},   // KRBvKR
    {"8/B2R4/8/8/4r3/8/2K5/k7 b - - 0 1", WdlLoss, -74},    // KRBvKR, black's side
    {"8/8/8/RB3K1k/8/7r/8/8 w - - 0 1", WdlWin, 49},        // KRBvKR, white's side
    {"8/8/8/3r2k1/5R2/1P2K3/8/8 w - - 0 1", WdlWin, 33},    // KRPvKR
    {"1k4r1/8/8/5K2/8/8/5P2/5R2 b - - 0 1", WdlLoss, -50},  // KRPvKR, black to move
    {"7k/4RK2/2r5/8/1P6/8/8/8 w - - 0 1", WdlWin, 1},       // a winning zeroing move
    {"8/8/8/4R3/r7/5K2/P7/5k2 b - - 0 1", WdlDraw, 0},
    {"8/8/8/5K2/8/7r/2P5/4Rk2 b - - 0 1", WdlWin, 1},  // in check, a winning capture
    {"R7/7P/7r/8/k7/8/2K5/8 b - - 0 1", WdlLoss, -2},  // in check
    {"8/8/8/8/3B4/8/2K5/kQ6 b - - 0 1", WdlLoss, -1},  // mated
    {"k7/8/1Q6/8/8/8/8/7K b - - 0 1", WdlDraw, 0},     // stalemate
    // En-passant captures: the tables know none, the prober must.
    {"8/8/2k5/1pP5/8/7K/8/8 w - b6 0 1", WdlDraw, 0},  // lost without the capture
    {"8/8/8/8/1Pp5/7k/5K2/8 b - b3 0 1", WdlWin, 1},
    {"6K1/2k5/8/5pP1/8/8/8/8 w - f6 0 1", WdlWin, 1},  // drawn without it
};

class TablebaseFixture : public ::testing::Test {
   protected:
    void TearDown() override { InitTablebases(""); }
};

using Tablebase = TablebaseFixture;

TEST_F(Tablebase, FindsTheSharedTables) {
    REQUIRE_SHARED_TABLES();
    TablebaseFiles found = InitTablebases(SharedTables.c_str());
    EXPECT_EQ(found.tables, 40);
    EXPECT_EQ(found.wdlFiles, 40);
    EXPECT_EQ(found.dtzFiles, 40);
    EXPECT_EQ(found.badFiles, 0);
    EXPECT_EQ(found.largestPieces, 5);
    EXPECT_EQ(TablebaseLargest(), 5);
}

TEST_F(Tablebase, AgreesWithFathom) {
    REQUIRE_SHARED_TABLES();
    InitTablebases(SharedTables.c_str());
    for (const KnownCase& known : FathomCases) {
        Position pos = FromFen(known.fen);
        WdlOutcome wdl;
        int dtz = 0;
        ASSERT_TRUE(ProbeWdl(pos, &wdl)) << known.fen;
        ASSERT_TRUE(ProbeDtz(pos, &dtz)) << known.fen;
        EXPECT_EQ(wdl, known.wdl) << known.fen;
        EXPECT_EQ(dtz, known.dtz) << known.fen;
    }
}

TEST_F(Tablebase, LeavesThePositionAsItWas) {
    REQUIRE_SHARED_TABLES();
    InitTablebases(SharedTables.c_str());
    Position pos = FromFen("8/8/8/5K2/8/7r/2P5/4Rk2 b - - 0 1");
    Position before = pos;
    WdlOutcome wdl;
    int dtz;
    ASSERT_TRUE(ProbeWdl(pos, &wdl));
    ASSERT_TRUE(ProbeDtz(pos, &dtz));
    EXPECT_EQ(PositionKey(pos), PositionKey(before));
    EXPECT_EQ(pos.undoCount, before.undoCount);
    EXPECT_TRUE(IsConsistent(pos));
}

TEST_F(Tablebase, AnswersOnlyWhatTheTablesHold) {
    REQUIRE_SHARED_TABLES();
    InitTablebases(SharedTables.c_str());
    WdlOutcome wdl;
    int dtz;
    for (const char* fen : {
             "4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1",   // castling rights
             "4k3/8/8/8/8/8/8/RR2K2R w - - 0 1",   // no KRRRvK table
             "4k3/8/8/8/8/8/PPPP4/4K3 w - - 0 1",  // six pieces
             "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
         }) {
        Position pos = FromFen(fen);
        EXPECT_FALSE(ProbeWdl(pos, &wdl)) << fen;
        EXPECT_FALSE(ProbeDtz(pos, &dtz)) << fen;
    }
    Position bare = FromFen("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    ASSERT_TRUE(ProbeWdl(bare, &wdl));
    EXPECT_EQ(wdl, WdlDraw);
}

// Random legal positions of a material, the side to move drawn too.
std::vector<Position> RandomPositions(const TableMaterial& material, int count, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<Position> positions;
    Position pos;
    while (int(positions.size()) < count) {
        if (RandomSetUp(material, random, pos)) positions.push_back(pos);
    }
    return positions;
}

// Every table here, a few dozen positions each: a position's outcome is the best its moves
// give, and a win's distance one more than the best move's (1 where a capture or pawn move
// is best), within a ply. A wrong square order, symmetry or stream in the reader breaks these at
// once.
TEST_F(Tablebase, AgreesWithItselfOneMoveDeeper) {
    REQUIRE_SHARED_TABLES();
    InitTablebases(SharedTables.c_str());
    const char* const names[] = {
        "KQvK",  "KRvK",  "KBvK",  "KNvK",   "KPvK",   "KQvKQ",  "KQvKR",  "KQvKB",
        "KQvKN", "KQvKP", "KRvKR", "KRvKB",  "KRvKN",  "KRvKP",  "KBvKB",  "KBvKN",
        "KBvKP", "KNvKN", "KNvKP", "KPvKP",  "KQQvK",  "KQRvK",  "KQBvK",  "KQNvK",
        "KQPvK", "KRRvK", "KRBvK", "KRNvK",  "KRPvK",  "KBBvK",  "KBNvK",  "KBPvK",
        "KNNvK", "KNPvK", "KPPvK", "KQRvKR", "KRRvKR", "KRBvKR", "KRNvKR", "KRPvKR",
    };
    uint32_t seed = 1;
    for (const char* name : names) {
        TableMaterial material;
        ASSERT_TRUE(ParseTableName(name, material));
        for (Position& pos : RandomPositions(material, 25, seed++)) {
            WdlOutcome wdl;
            int dtz;
            ASSERT_TRUE(ProbeWdl(pos, &wdl)) << name;
            ASSERT_TRUE(ProbeDtz(pos, &dtz)) << name;
            MoveList moves;
            GenerateAllMoves(moves, pos);
            int best = -3, legal = 0, bestDistance = 1000;
            bool zeroingBest = false;
            for (int i = 0; i < moves.count; ++i) {
                Move m = MoveAt(moves, i);
                if (!MakeMove(pos, m)) continue;
                legal += 1;
                WdlOutcome after;
                int afterDtz;
                bool probed = ProbeWdl(pos, &after) && ProbeDtz(pos, &afterDtz);
                // A mate ends the count: the mated side's -1 is no ply of its own.
                if (probed && CountLegalMoves(pos) == 0) afterDtz = 0;
                UnmakeMove(pos);
                ASSERT_TRUE(probed) << name;
                bool zeroing = MoveCaptured(m) || TypeOf(MovePiece(m)) == Pawn;
                if (-after > best) best = -after, zeroingBest = false, bestDistance = 1000;
                if (-after == best) {
                    zeroingBest = zeroingBest || zeroing;
                    if (!zeroing) bestDistance = std::min(bestDistance, std::abs(afterDtz) + 1);
                }
            }
            char fen[FenBufferSize];
            GetFen(pos, fen);
            if (legal == 0) {
                EXPECT_EQ(wdl, InCheck(pos) ? WdlLoss : WdlDraw) << fen;
                continue;
            }
            EXPECT_EQ(int(wdl), best) << fen;
            if (wdl == WdlWin) {
                // The tables store some distances in moves, and count a reply that must
                // capture or move a pawn as the end: one ply off either way at most.
                int expected = zeroingBest ? 1 : bestDistance;
                EXPECT_LE(std::abs(dtz - expected), 1) << fen << " dtz " << dtz;
            }
            EXPECT_EQ(dtz > 0, wdl > 0) << fen;
            EXPECT_EQ(dtz < 0, wdl < 0) << fen;
        }
    }
}

TEST_F(Tablebase, SmallTablesOfTheTestData) {
    TablebaseFiles found = InitTablebases(SmallTables.c_str());
    EXPECT_EQ(found.tables, 3);
    EXPECT_EQ(found.largestPieces, 3);
    Position pos = FromFen("4k3/8/8/8/8/8/8/4KQ2 w - - 0 1");
    WdlOutcome wdl;
    int dtz;
    ASSERT_TRUE(ProbeWdl(pos, &wdl));
    ASSERT_TRUE(ProbeDtz(pos, &dtz));
    EXPECT_EQ(wdl, WdlWin);
    EXPECT_EQ(dtz, 15);
    Position pawn = FromFen("8/4P3/8/8/8/8/k7/4K3 w - - 0 1");
    ASSERT_TRUE(ProbeWdl(pawn, &wdl));
    EXPECT_EQ(wdl, WdlWin);
}

TEST_F(Tablebase, SeveralFoldersFirstOneWins) {
    REQUIRE_SHARED_TABLES();
    std::string paths = "/nonexistent/folder:" + SmallTables + ":" + SharedTables;
    collected.clear();
    TablebaseFiles found = InitTablebases(paths.c_str(), &CollectingSink);
    EXPECT_EQ(found.tables, 40);
    EXPECT_EQ(found.wdlFiles, 40);
    EXPECT_EQ(collected,
              "tablebase folder /nonexistent/folder cannot be read: it does not exist\n");
}

// A scratch folder of copies of the test data's tables, some of them damaged.
struct ScratchFolder {
    std::string path;
    ScratchFolder() {
        char pattern[] = "/tmp/talun-tables-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~ScratchFolder() {
        for (const std::string& name : written) unlink((path + "/" + name).c_str());
        rmdir(path.c_str());
    }
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(path + "/" + name, std::ios::binary) << bytes;
        written.push_back(name);
    }
    std::vector<std::string> written;
};

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Damage {
    const char* what;
    std::string (*damage)(std::string bytes);
    const char* problem;  // the start of the report's reason
};

const Damage Damages[] = {
    {"empty", [](std::string) { return std::string(); }, "truncated: the file is empty"},
    {"cut short", [](std::string b) { return b.substr(0, b.size() / 2); }, "truncated"},
    {"cut in its header", [](std::string b) { return b.substr(0, 12); }, "truncated"},
    {"grown", [](std::string b) { return b + std::string(64, '\0'); }, "its sizes do not add up"},
    {"wrong magic",
     [](std::string b) {
         b[0] ^= 1;
         return b;
     },
     "not a WDL table"},
    {"a DTZ file's bytes", [](std::string) { return ReadBytes(SmallTables + "/KQvK.rtbz"); },
     "not a WDL table"},
    {"another table's bytes", [](std::string) { return ReadBytes(SmallTables + "/KRvK.rtbw"); },
     "its header lists other pieces"},
    {"pawn flag set",
     [](std::string b) {
         b[4] ^= 2;
         return b;
     },
     "its header does not match its name"},
    {"piece order out of range",
     [](std::string b) {
         b[5] = char(0xee);
         return b;
     },
     "corrupt: its order of piece groups"},
};

TEST_F(Tablebase, DamagedFilesAreReportedOnceAndLeftOut) {
    const std::string good = ReadBytes(SmallTables + "/KQvK.rtbw");
    ASSERT_FALSE(good.empty());
    for (const Damage& damage : Damages) {
        ScratchFolder folder;
        folder.Write("KQvK.rtbw", damage.damage(good));
        folder.Write("KQvK.rtbz", ReadBytes(SmallTables + "/KQvK.rtbz"));
        collected.clear();
        TablebaseFiles found = InitTablebases(folder.path.c_str(), &CollectingSink);
        EXPECT_EQ(found.tables, 0) << damage.what;
        EXPECT_EQ(found.badFiles, 1) << damage.what;
        std::string expected = "tablebase file " + folder.path + "/KQvK.rtbw left out: ";
        EXPECT_EQ(collected.rfind(expected + damage.problem, 0), 0u)
            << damage.what << ": " << collected;
        EXPECT_EQ(collected.find('\n'), collected.size() - 1) << damage.what;
        Position pos = FromFen("4k3/8/8/8/8/8/8/4KQ2 w - - 0 1");
        WdlOutcome wdl;
        int dtz;
        EXPECT_FALSE(ProbeWdl(pos, &wdl)) << damage.what;
        EXPECT_FALSE(ProbeDtz(pos, &dtz)) << damage.what;
    }
}

TEST_F(Tablebase, AFolderInPlaceOfAFileIsLeftOut) {
    ScratchFolder folder;
    std::string inner = folder.path + "/KQvK.rtbw";
    ASSERT_EQ(mkdir(inner.c_str(), 0700), 0);
    collected.clear();
    TablebaseFiles found = InitTablebases(folder.path.c_str(), &CollectingSink);
    rmdir(inner.c_str());
    EXPECT_EQ(found.tables, 0);
    EXPECT_EQ(collected, "tablebase file " + inner + " left out: not a regular file\n");
}

// A file that changes after it was found is not mapped at its first use: absent, and reported
// once when asked.
TEST_F(Tablebase, AFileChangedAfterItWasFoundIsLeftOut) {
    ScratchFolder folder;
    std::string good = ReadBytes(SmallTables + "/KQvK.rtbw");
    folder.Write("KQvK.rtbw", good);
    ASSERT_EQ(InitTablebases(folder.path.c_str()).tables, 1);
    folder.Write("KQvK.rtbw", good.substr(0, good.size() - 16));
    Position pos = FromFen("4k3/8/8/8/8/8/8/4KQ2 w - - 0 1");
    WdlOutcome wdl;
    EXPECT_FALSE(ProbeWdl(pos, &wdl));
    collected.clear();
    ReportTablebaseProblems(CollectingSink);
    ReportTablebaseProblems(CollectingSink);
    EXPECT_EQ(collected, "tablebase file " + folder.path +
                             "/KQvK.rtbw could not be read again and is left out\n");
}

// Four threads probe the same tables, each mapped at its first use by whichever thread comes
// first: every answer equals the one a single thread gets.
TEST(TablebaseThreads, FourThreadsProbeTheSameTables) {
    REQUIRE_SHARED_TABLES();
    std::vector<Position> positions;
    uint32_t seed = 100;
    for (const char* name : {"KRPvKR", "KQRvKR", "KRBvKR", "KPvKP", "KBNvK"}) {
        TableMaterial material;
        ParseTableName(name, material);
        for (Position& pos : RandomPositions(material, 40, seed++)) positions.push_back(pos);
    }
    InitTablebases(SharedTables.c_str());
    std::vector<int> expected;
    for (Position pos : positions) {
        WdlOutcome wdl;
        int dtz;
        ASSERT_TRUE(ProbeWdl(pos, &wdl) && ProbeDtz(pos, &dtz));
        expected.push_back(int(wdl) * 1000 + dtz);
    }
    InitTablebases(SharedTables.c_str());  // unmapped again: the threads race to map
    std::vector<int> mismatches(4, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (size_t i = 0; i < positions.size(); ++i) {
                size_t k = (i + 37 * size_t(t)) % positions.size();
                Position pos = positions[k];
                WdlOutcome wdl;
                int dtz;
                if (!ProbeWdl(pos, &wdl) || !ProbeDtz(pos, &dtz) ||
                    int(wdl) * 1000 + dtz != expected[k]) {
                    mismatches[t] += 1;
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < 4; ++t) EXPECT_EQ(mismatches[t], 0) << "thread " << t;
    InitTablebases("");
}

}  // namespace
