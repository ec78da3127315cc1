#include "diagnostics/bench.h"

#include <chrono>

#include "eval/pawns.h"
#include "search/driver.h"
#include "search/searchrequest.h"
#include "search/searchstate.h"
#include "search/searchthread.h"
#include "search/sharedsearch.h"
#include "search/threadpool.h"
#include "search/tt.h"

namespace {

struct BenchPosition {
    const char* fen;
    int depth;
};

// Every phase of the game, with depths that take each about as long.
const BenchPosition BenchPositions[] = {
    // Openings.
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 9},
    {"r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4", 8},
    {"rnbq1rk1/ppp1bppp/4pn2/3p2B1/2PP4/2N2N2/PP2PPPP/R2QKB1R w KQ - 4 6", 8},
    // Middlegames.
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 7},
    {"r2q1rk1/pp1bbppp/2nppn2/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R w KQ - 3 10", 8},
    {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 7},
    {"2rq1rk1/pb2bppp/1pn1pn2/2pp4/3P4/1PNBPN2/PB3PPP/2RQ1RK1 b - - 5 12", 8},
    {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 7},
    // Endgames.
    {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 11},
    {"4r1k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", 11},
    {"8/5pk1/6p1/8/3R4/6PP/r4PK1/8 w - - 0 1", 10},
    {"8/8/4k3/8/2p5/8/B2P2K1/8 w - - 0 1", 12},
    {"8/8/8/3k4/8/3K4/3P4/8 w - - 0 1", 16},
    {"6k1/5p2/6p1/8/7p/8/6PP/6K1 b - - 0 1", 14},
};

constexpr double BenchHashMegabytes = 16;

}  // namespace

BenchResult RunBench(const TextSink& out, bool printPositions, int extraDepth,
                     int32_t timeLimitMs) {
    uint64_t savedEntries = hashSize;
    BenchResult result = {0, 0.0};
    // As at start-up: the pawn cache's 32-bit keys let what earlier searches left in it
    // collide with the bench's structures, and a search on several threads leaves
    // something else every time.
    ClearPawnTable(MainSearchThread().pawnTable);
    for (const BenchPosition& p : BenchPositions) {
        // Each search stops itself at its depth; any other stop (a "quit") ends the bench.
        ForgetOwnStop();
        if (StopRequested()) break;
        SearchRequest request;
        SetFromFen(request.root, p.fen);
        request.limits.depthLimit = p.depth + extraDepth;
        request.limits.softMs = request.limits.hardMs = timeLimitMs;
        // The signature checks the build, whatever tables are set.
        request.tablebases.probeLimit = 0;
        // A fresh table, its pages touched before the clock starts so only the search is timed.
        ResizeHash(BenchHashMegabytes);
        AwaitHashPages();
        hashAge = 0;
        auto start = std::chrono::steady_clock::now();
        SearchResult searched = RunSearch(request);
        result.seconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        uint64_t nodes = SearchedNodes(MainSearchThread());
        result.nodes += nodes;
        if (printPositions) {
            Print(out, "%-72s depth %2d score %6d nodes %10llu\n", p.fen, p.depth + extraDepth,
                  searched.score, (unsigned long long)nodes);
        }
    }
    // The table the engine had, emptied.
    if (savedEntries != 0) ResizeHashEntries(savedEntries);
    return result;
}
