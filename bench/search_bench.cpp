// Nodes per second of the bench (fixed-depth searches over positions from every phase of the
// game, through the engine's own deepening loop): the median of several runs, with the node
// total, which must be the same each run.
#include <algorithm>
#include <vector>

#include "board/attacks.h"
#include "board/zobrist.h"
#include "diagnostics/bench.h"
#include "eval/evaluate.h"
#include "frontend/output.h"

namespace {
constexpr int Runs = 5;
}

int main(int argc, char**) {
    InitAttackTables();
    InitZobrist();
    InitEvalTables();
    // Any argument: the positions of the first run with their scores and node counts.
    bool perPosition = argc > 1;
    std::vector<double> rates;
    uint64_t nodes = 0;
    for (int run = 0; run < Runs; run++) {
        BenchResult result = RunBench(consoleSink, perPosition && run == 0);
        if (run > 0 && result.nodes != nodes) {
            Output("node count changed between runs: %llu then %llu\n", (unsigned long long)nodes,
                   (unsigned long long)result.nodes);
            return 1;
        }
        nodes = result.nodes;
        rates.push_back(double(result.nodes) / result.seconds);
        Output("run %d: %llu nodes in %.3f s, %.0f nodes per second\n", run + 1,
               (unsigned long long)result.nodes, result.seconds, rates.back());
    }
    std::sort(rates.begin(), rates.end());
    Output("search: %llu nodes, median %.0f nodes per second\n", (unsigned long long)nodes,
           rates[Runs / 2]);
    return 0;
}
