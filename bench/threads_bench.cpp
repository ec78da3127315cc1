// Time to depth on several threads: the bench positions searched to their fixed depths (or
// the plies deeper given as the argument) on 1, 2, 4 and 8 threads, the median time of
// several runs each, and the speed-up over one thread. The figures mean little when the
// machine's cores are busy: its load is printed.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "board/attacks.h"
#include "board/zobrist.h"
#include "diagnostics/bench.h"
#include "eval/evaluate.h"
#include "frontend/output.h"
#include "search/threadpool.h"

namespace {

constexpr int Runs = 7;
constexpr int ThreadCounts[] = {1, 2, 4, 8};

void PrintLoad() {
    double load[3] = {0, 0, 0};
    if (FILE* file = fopen("/proc/loadavg", "r")) {
        if (fscanf(file, "%lf %lf %lf", &load[0], &load[1], &load[2]) != 3) load[0] = -1;
        fclose(file);
    }
    Output("%u cores, load average %.2f %.2f %.2f\n", std::thread::hardware_concurrency(), load[0],
           load[1], load[2]);
}

}  // namespace

int main(int argc, char** argv) {
    // Below the bench depths a search would have no depth limit at all.
    int extraDepth = argc > 1 ? std::max(atoi(argv[1]), 0) : 0;
    InitAttackTables();
    InitZobrist();
    InitEvalTables();
    PrintLoad();
    // The counts take turns, so that a change in the machine's load falls on all alike.
    constexpr int Counts = sizeof(ThreadCounts) / sizeof(ThreadCounts[0]);
    std::vector<double> seconds[Counts], rates[Counts];
    for (int run = 0; run < Runs; run++) {
        for (int c = 0; c < Counts; c++) {
            SetThreadCount(ThreadCounts[c]);
            BenchResult result = RunBench(consoleSink, false, extraDepth);
            seconds[c].push_back(result.seconds);
            rates[c].push_back(double(result.nodes) / result.seconds);
        }
    }
    double oneThread = 0;
    for (int c = 0; c < Counts; c++) {
        std::sort(seconds[c].begin(), seconds[c].end());
        std::sort(rates[c].begin(), rates[c].end());
        double median = seconds[c][Runs / 2];
        if (c == 0) oneThread = median;
        Output(
            "%d threads: median %.3f s to depth (runs %.3f to %.3f), %.2fx faster, "
            "%.0f nodes per second\n",
            ThreadCounts[c], median, seconds[c].front(), seconds[c].back(), oneThread / median,
            rates[c][Runs / 2]);
    }
    SetThreadCount(1);
    PrintLoad();
    return 0;
}
