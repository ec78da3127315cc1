#include "search/tt.h"

#include <atomic>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "frontend/options.h"
#include "frontend/output.h"
#include "frontend/session.h"
#include "search_fixture.h"

namespace {

// The entry found for pos; a move of 0xFFFFFFFF when there is none.
HashEntry Lookup(const Position& pos) {
    HashEntry entry = {};
    if (!FindHashEntry(pos, entry)) entry.move = 0xFFFFFFFF;
    return entry;
}

bool Found(const Position& pos) {
    HashEntry entry;
    return FindHashEntry(pos, entry);
}

std::string ResizeOutput(double megabytes) {
    testing::internal::CaptureStdout();
    SetHashSize(megabytes);
    return testing::internal::GetCapturedStdout();
}

class HashTable : public testing::Test {
   protected:
    void SetUp() override {
        session.protocol = Console;
        pos = PositionFromFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    }
    void TearDown() override {
        session.protocol = Console;
        ResizeHash(32);
        hashAge = 0;
    }
    Position pos;
};

TEST_F(HashTable, SizeLineAndEntryCount) {
    EXPECT_EQ(ResizeOutput(32), "main hash:  1677721 nodes = 31.999989 MB\n");
    EXPECT_EQ(hashSize, 1677721u);
    EXPECT_EQ(ResizeOutput(1), "main hash:    52428 nodes = 0.999985 MB\n");
    // Fractions are truncated; nothing below one entry is ever used.
    EXPECT_EQ(ResizeOutput(0.5), "main hash:    26214 nodes = 0.499992 MB\n");
    EXPECT_EQ(ResizeOutput(0), "main hash:        1 nodes = 0.000019 MB\n");
    const double odd[] = {-5, 0.00001, -1e300, std::numeric_limits<double>::quiet_NaN(),
                          -std::numeric_limits<double>::infinity()};
    for (double megabytes : odd) {
        ResizeOutput(megabytes);
        EXPECT_EQ(hashSize, 1u) << megabytes;
        ASSERT_NE(hashEntries, nullptr);
    }
    session.protocol = Uci;
    EXPECT_EQ(ResizeOutput(2), "");
    EXPECT_EQ(hashSize, 104857u);
}

TEST_F(HashTable, HugeSizesFallBackToAWorkingTable) {
    const double huge[] = {1e7, 1e12, 1e300, std::numeric_limits<double>::infinity()};
    for (double megabytes : huge) {
        std::string text = ResizeOutput(megabytes);
        EXPECT_NE(text.find("not enough memory"), std::string::npos) << megabytes;
        ASSERT_GE(hashSize, 1u);
        ASSERT_NE(hashEntries, nullptr);
        StoreHash(pos, 1234, 3, 17, Exact, 0);
        EXPECT_EQ(Lookup(pos).move, 1234u);
        ResizeHash(1);
    }
}

TEST_F(HashTable, ReplacementByGenerationAndDepth) {
    ResizeHash(1);
    hashAge = 7;
    StoreHash(pos, 11, 5, 40, Exact, 0);
    StoreHash(pos, 22, 3, 50, LowerBound, 0);  // shallower, same generation: kept out
    HashEntry entry = Lookup(pos);
    EXPECT_EQ(entry.move, 11u);
    EXPECT_EQ(entry.depth, 5);
    EXPECT_EQ(entry.score, 40);
    EXPECT_EQ(entry.bound, Exact);
    StoreHash(pos, 33, 5, 60, UpperBound, 0);  // equal depth replaces
    EXPECT_EQ(Lookup(pos).move, 33u);
    hashAge++;
    StoreHash(pos, 22, 3, 50, LowerBound, 0);  // a new generation replaces whatever depth
    entry = Lookup(pos);
    EXPECT_EQ(entry.move, 22u);
    EXPECT_EQ(entry.depth, 3);
    EXPECT_EQ(entry.age, 8);
    EXPECT_EQ(entry.bound, LowerBound);
    // Depths are kept as signed 8-bit values.
    StoreHash(pos, 44, -2, 0, UpperBound, 0);
    EXPECT_EQ(Lookup(pos).move, 22u);
    hashAge++;
    StoreHash(pos, 44, -2, 0, UpperBound, 0);
    EXPECT_EQ(Lookup(pos).depth, -2);
}

TEST_F(HashTable, MateScoresAreStoredRelativeToThePosition) {
    ResizeHash(1);
    // Found at ply 4: mate in 3 plies; stored as seen from the position itself.
    StoreHash(pos, 0, 6, 32761, Exact, 4);
    EXPECT_EQ(Lookup(pos).score, 32765);
    int score = 0;
    Move hashMove = 99;
    ASSERT_TRUE(ProbeHash(pos, -Infinity, Infinity, 6, 2, score, hashMove));
    EXPECT_EQ(score, 32763);
    EXPECT_EQ(hashMove, 0u);
    hashAge++;
    StoreHash(pos, 0, 6, 7 - 32768, Exact, 7);
    EXPECT_EQ(Lookup(pos).score, -32768);
    ASSERT_TRUE(ProbeHash(pos, -Infinity, Infinity, 6, 3, score, hashMove));
    EXPECT_EQ(score, 3 - 32768);
    // Scores outside the mate ranges are stored as they are.
    const int plain[] = {32718, -32718, 0, 500};
    for (int value : plain) {
        hashAge++;
        StoreHash(pos, 0, 6, value, Exact, 9);
        EXPECT_EQ(Lookup(pos).score, value);
        ASSERT_TRUE(ProbeHash(pos, -Infinity, Infinity, 6, 3, score, hashMove));
        EXPECT_EQ(score, value);
    }
}

TEST_F(HashTable, ProbeRules) {
    ResizeHash(1);
    struct Case {
        int bound, stored, alpha, beta, depth;
        bool cut;
        int score;
    };
    const Case cases[] = {
        {Exact, 30, -10, 10, 4, true, 30},         // exact returns the stored score
        {Exact, 30, -10, 10, 6, false, 0},         // too shallow: no cut-off
        {UpperBound, -20, -10, 10, 4, true, -10},  // at most -20 <= alpha: alpha
        {UpperBound, -10, -10, 10, 4, true, -10},  // equal counts
        {UpperBound, -9, -10, 10, 4, false, 0},
        {LowerBound, 20, -10, 10, 4, true, 10},  // at least 20 >= beta: beta
        {LowerBound, 10, -10, 10, 4, true, 10},
        {LowerBound, 9, -10, 10, 4, false, 0},
        {0, 5, -10, 10, 4, false, 0},  // a bound never written
    };
    for (const Case& c : cases) {
        hashAge++;
        StoreHash(pos, 777, 5, c.stored, c.bound, 0);
        int score = 12345;
        Move hashMove = 0;
        EXPECT_EQ(ProbeHash(pos, c.alpha, c.beta, c.depth, 0, score, hashMove), c.cut)
            << c.bound << " " << c.stored;
        if (c.cut) {
            EXPECT_EQ(score, c.score);
        }
        EXPECT_EQ(hashMove, 777u);  // the move is taken whatever the depth
    }
    // Another position has no entry, wherever its slot.
    Position other = PositionFromFen("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    EXPECT_FALSE(Found(other));
    int score = 0;
    Move hashMove = 5;
    EXPECT_FALSE(ProbeHash(other, -10, 10, 0, 0, score, hashMove));
    EXPECT_EQ(hashMove, 0u);
}

TEST_F(HashTable, OnlyTheLowKeyBitsIdentifyAPosition) {
    ResizeHash(0);
    ASSERT_EQ(hashSize, 1u);
    StoreHash(pos, 4321, 2, 8, Exact, 0);
    Position twin = pos;
    twin.hash ^= uint64_t(1) << 40;  // differs only above bit 31
    EXPECT_EQ(Lookup(twin).move, 4321u);
    twin.hash ^= uint64_t(1) << 40 | 1u;  // now a low bit differs
    EXPECT_FALSE(Found(twin));
    // Castling rights and the en-passant square are part of the key.
    Position noCastling = pos;
    noCastling.castling = 0;
    EXPECT_FALSE(Found(noCastling));
}

TEST_F(HashTable, ClearEmptiesTheKeys) {
    ResizeHash(0);  // one slot, which every position shares
    StoreHash(pos, 4321, 2, 8, Exact, 0);
    ClearHash();
    EXPECT_FALSE(Found(pos));
    // The slot now holds key 0, as a fresh table does: a position whose key's low half is 0
    // finds it.
    Position zeroKey = pos;
    zeroKey.hash ^= uint32_t(PositionKey(pos));
    ASSERT_EQ(uint32_t(PositionKey(zeroKey)), 0u);
    EXPECT_EQ(Lookup(zeroKey).move, 4321u);  // only the key check is cleared
}

// The share in use comes from the first thousand slots, or from all of a smaller table.
TEST_F(HashTable, FullnessIsSampledAndClearedToZero) {
    // A position whose key is key, which goes to slot key mod the size.
    auto store = [this](uint64_t key) {
        Position other = pos;
        other.hash = key ^ uint64_t(other.castling) ^ uint64_t(other.epSquare);
        StoreHash(other, 4321, 2, 8, Exact, 0);
    };
    ResizeHashEntries(4);
    EXPECT_EQ(HashFullPermille(), 0);
    for (uint64_t key : {1, 2, 3}) store(key);
    EXPECT_EQ(HashFullPermille(), 750);
    ResizeHashEntries(100000);
    // Slots 1, 3, ..., 999 of the sampled 1000, and others past them.
    for (uint64_t key = 1; key < 3000; key += 2) store(key);
    EXPECT_EQ(HashFullPermille(), 500);
    ClearHash();
    EXPECT_EQ(HashFullPermille(), 0);
}

}  // namespace

namespace {

TEST(HashSlot, EqualsTheRemainderForEverySize) {
    const double sizes[] = {0, 0.00004, 1, 3.3, 32, 100};
    const uint64_t keys[] = {0,
                             1,
                             2,
                             19,
                             0xFFFFFFFFull,
                             0x100000000ull,
                             0x123456789ABCDEFull,
                             0x8000000000000000ull,
                             0xFFFFFFFFFFFFFFFEull,
                             0xFFFFFFFFFFFFFFFFull};
    for (double megabytes : sizes) {
        ResizeHash(megabytes);
        for (uint64_t key : keys)
            EXPECT_EQ(HashSlot(key), key % hashSize) << hashSize << " " << key;
        uint64_t key = 0x9E3779B97F4A7C15ull;
        for (int i = 0; i < 20000; i++) {
            key ^= key << 13;
            key ^= key >> 7;
            key ^= key << 17;
            ASSERT_EQ(HashSlot(key), key % hashSize) << hashSize << " " << key;
        }
    }
    // Sizes beyond any memory here, for the arithmetic alone.
    const uint64_t counts[] = {0x100000000ull, 0x2540BE3FFull, 0x7FFFFFFFFFFFFFFFull,
                               0xFFFFFFFFFFFFFFFFull};
    for (uint64_t count : counts) {
        hashSize = count;
        hashReciprocal = UINT64_MAX / count;
        for (uint64_t key : keys) EXPECT_EQ(HashSlot(key), key % count) << count << " " << key;
    }
    ResizeHash(32);
}

}  // namespace

namespace {

// Four threads store and probe four positions that share the table's one slot: whatever the
// interleaving, an entry found is the one stored for that position, never a mix.
TEST(SharedTable, AnEntryRewrittenMeanwhileIsWholeOrMissing) {
    ResizeHash(0);
    ASSERT_EQ(hashSize, 1u);
    const char* const fens[] = {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", "4k3/8/8/8/8/8/8/R3K3 w Q - 0 1",
                                "r3k3/8/8/8/8/8/8/4K3 b q - 0 1", "4k2r/8/8/8/8/8/8/4K3 b k - 0 1"};
    std::atomic<int> mixed{0}, found{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&, i] {
            Position pos = PositionFromFen(fens[i]);
            Move move = Move(0x10101 * (i + 1));
            int score = 1000 * (i + 1) - 77;
            for (int n = 0; n < 100000; ++n) {
                StoreHash(pos, move, 3, score, LowerBound, 0);
                HashEntry entry;
                if (!FindHashEntry(pos, entry)) continue;
                found.fetch_add(1, std::memory_order_relaxed);
                if (entry.move != move || entry.score != score || entry.depth != 3 ||
                    entry.bound != LowerBound) {
                    mixed.fetch_add(1, std::memory_order_relaxed);
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(mixed, 0);
    EXPECT_GT(found, 0);
    ResizeHash(32);
}

// A new table's pages are faulted in by a thread of their own while the search already runs
// and the table is cleared: nothing it does shows in what the search finds.
TEST(SharedTable, FaultingInANewTableChangesNoSearch) {
    const Position root =
        PositionFromFen("r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4");
    auto nodesToDepth = [&](bool pagesFirst) {
        SearchRequest request = RequestFor(root);
        request.limits.depthLimit = 7;
        SearchThread& thread = PrepareSearch(root, 256, request);
        if (pagesFirst) AwaitHashPages();
        ClearHash();
        EXPECT_FALSE(Found(root));
        DeepenOnMainThread(request);
        return uint64_t(thread.nodes);
    };
    uint64_t meanwhile = nodesToDepth(false);
    EXPECT_EQ(nodesToDepth(true), meanwhile);
    EXPECT_TRUE(Found(root));
    ClearHash();
    EXPECT_FALSE(Found(root));
    ResizeHash(32);
}

}  // namespace
