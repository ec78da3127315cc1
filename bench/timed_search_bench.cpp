// Nodes per second of the bench's fixed-depth searches with and without a time limit beside
// the depth (one the searches never reach, as `go depth N movetime 100000000`), in turns, one
// round each at a time: the medians and their ratio, and the node totals, which must be the
// same since the clock only watches.
#include <algorithm>
#include <vector>

#include "board/attacks.h"
#include "board/zobrist.h"
#include "diagnostics/bench.h"
#include "eval/evaluate.h"
#include "frontend/output.h"

namespace {
constexpr int Rounds = 9;
constexpr int32_t UnreachedLimitMs = 100000000;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
}  // namespace

int main() {
    InitAttackTables();
    InitZobrist();
    InitEvalTables();
    std::vector<double> untimed, timed;
    uint64_t nodes[2] = {0, 0};
    for (int round = 0; round < Rounds; round++) {
        for (int limited = 0; limited < 2; limited++) {
            BenchResult result = RunBench(consoleSink, false, 0, limited ? UnreachedLimitMs : 0);
            if (nodes[limited] != 0 && result.nodes != nodes[limited]) {
                Output("node count changed between rounds: %llu then %llu\n",
                       (unsigned long long)nodes[limited], (unsigned long long)result.nodes);
                return 1;
            }
            nodes[limited] = result.nodes;
            (limited ? timed : untimed).push_back(double(result.nodes) / result.seconds);
        }
        Output("round %d: untimed %.0f, timed %.0f nodes per second\n", round + 1, untimed.back(),
               timed.back());
    }
    if (nodes[0] != nodes[1]) {
        Output("the time limit changed the tree: %llu nodes untimed, %llu timed\n",
               (unsigned long long)nodes[0], (unsigned long long)nodes[1]);
        return 1;
    }
    double ratio = Median(timed) / Median(untimed);
    Output(
        "timed search: %llu nodes, median %.0f untimed, %.0f timed nodes per second, ratio "
        "%.3f\n",
        (unsigned long long)nodes[0], Median(untimed), Median(timed), ratio);
    return 0;
}
