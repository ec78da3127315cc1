// Nodes per second of fixed-depth searches over positions from every phase of the game:
// the median of several runs, with the total node count, which must be the same each run.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "../tests/unit/search/plain_root.h"
#include "board/zobrist.h"
#include "eval/evaluate.h"
#include "frontend/output.h"

namespace {

struct BenchPosition {
    const char* fen;
    int depth;
};

const BenchPosition Positions[] = {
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

constexpr int Runs = 5;
constexpr double HashMegabytes = 16;  // the engine's default table

// One pass over all positions; returns the nodes searched and adds the seconds taken.
uint64_t SearchAll(double& seconds) {
    uint64_t total = 0;
    for (const BenchPosition& p : Positions) {
        Position root;
        SetFromFen(root, p.fen);
        // A fresh table for every position, its pages touched before the clock starts so
        // that only the search is timed.
        PrepareSearch(root, HashMegabytes);
        memset(static_cast<void*>(hashEntries), 0, size_t(hashSize) * sizeof(HashEntry));
        auto start = std::chrono::steady_clock::now();
        for (int depth = 1; depth <= p.depth; depth++) SearchRoot(depth);
        auto elapsed = std::chrono::steady_clock::now() - start;
        seconds += std::chrono::duration<double>(elapsed).count();
        total += nodeCount;
    }
    return total;
}

}  // namespace

int main(int argc, char**) {
    InitAttackTables();
    InitZobrist();
    InitEvalTables();
    bool perPosition = argc > 1;
    if (perPosition) {
        for (const BenchPosition& p : Positions) {
            Position root;
            SetFromFen(root, p.fen);
            int score = SearchToDepth(root, p.depth, HashMegabytes);
            Output("%-72s depth %2d score %6d nodes %10llu\n", p.fen, p.depth, score,
                   (unsigned long long)nodeCount);
        }
    }
    std::vector<double> rates;
    uint64_t nodes = 0;
    for (int run = 0; run < Runs; run++) {
        double seconds = 0;
        uint64_t total = SearchAll(seconds);
        if (run > 0 && total != nodes) {
            Output("node count changed between runs: %llu then %llu\n", (unsigned long long)nodes,
                   (unsigned long long)total);
            return 1;
        }
        nodes = total;
        rates.push_back(double(total) / seconds);
        Output("run %d: %llu nodes in %.3f s, %.0f nodes per second\n", run + 1,
               (unsigned long long)total, seconds, double(total) / seconds);
    }
    std::sort(rates.begin(), rates.end());
    Output("search: %llu nodes, median %.0f nodes per second\n", (unsigned long long)nodes,
           rates[Runs / 2]);
    return 0;
}
