// WDL probes per second on tables already mapped and in the page cache: random positions of
// the shared five-piece tables and of four-piece ones with pawns, probed on one thread and on
// four at once (each thread its own copy of the positions), median of several runs. The
// tables' folder is the argument (by default ../shared/syzygy, from the source folder).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "board/attacks.h"
#include "board/zobrist.h"
#include "frontend/output.h"
#include "syzygy/tablebase.h"
#include "syzygy/tablematerial.h"

namespace {

constexpr int Runs = 7;
constexpr int PositionsPerTable = 100;
constexpr int Rounds = 20;  // passes over the positions per run and thread
const char* const Tables[] = {"KQRvKR", "KRRvKR", "KRBvKR", "KRNvKR", "KRPvKR",
                              "KPvKP",  "KRvKP",  "KBPvK",  "KPPvK"};

std::vector<Position> RandomPositions(const TableMaterial& material, int count,
                                      std::mt19937& random) {
    std::vector<Position> positions;
    Position pos;
    while (int(positions.size()) < count) {
        if (RandomSetUp(material, random, pos)) positions.push_back(pos);
    }
    return positions;
}

// Probes of every position, Rounds times; returns the sum of the outcomes (kept live).
long ProbeAll(std::vector<Position>& positions) {
    long sum = 0;
    for (int round = 0; round < Rounds; ++round) {
        for (Position& pos : positions) {
            WdlOutcome wdl;
            if (ProbeWdl(pos, &wdl)) sum += wdl + 3;
        }
    }
    return sum;
}

// Probes per second of threads probing at once, each over its own copy.
double ProbesPerSecond(const std::vector<Position>& positions, int threads, long& checksum) {
    std::vector<std::vector<Position>> copies(static_cast<size_t>(threads), positions);
    std::vector<long> sums(static_cast<size_t>(threads));
    auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] { sums[size_t(t)] = ProbeAll(copies[size_t(t)]); });
    }
    for (std::thread& worker : workers) worker.join();
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (long sum : sums) checksum += sum;
    return double(threads) * Rounds * double(positions.size()) / seconds;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    InitAttackTables();
    InitZobrist();
    const char* folder = argc > 1 ? argv[1] : "../shared/syzygy";
    TablebaseFiles found = InitTablebases(folder, &consoleSink);
    if (found.largestPieces < 5) {
        Output("syzygy_bench: no five-piece tables in %s, nothing measured\n", folder);
        return 0;
    }
    std::mt19937 random(2027);
    std::vector<Position> positions;
    for (const char* name : Tables) {
        TableMaterial material;
        ParseTableName(name, material);
        for (Position& pos : RandomPositions(material, PositionsPerTable, random))
            positions.push_back(pos);
    }
    long checksum = 0;
    ProbeAll(positions);  // maps every table and reads its pages once
    std::vector<double> one, four;
    for (int run = 0; run < Runs; ++run) {
        one.push_back(ProbesPerSecond(positions, 1, checksum));
        four.push_back(ProbesPerSecond(positions, 4, checksum));
    }
    double load = -1;
    if (FILE* file = fopen("/proc/loadavg", "r")) {
        if (fscanf(file, "%lf", &load) != 1) load = -1;
        fclose(file);
    }
    Output("WDL probes on mapped tables, %d positions of %d tables, median of %d runs\n",
           int(positions.size()), int(sizeof Tables / sizeof Tables[0]), Runs);
    // Four threads mean little on a machine whose cores are busy.
    Output("  %u cores, load average %.2f\n", std::thread::hardware_concurrency(), load);
    Output("  1 thread:  %.0f probes/s\n", Median(one));
    Output("  4 threads: %.0f probes/s (%.2f times one thread)\n", Median(four),
           Median(four) / Median(one));
    Output("  (checksum %ld)\n", checksum);
    return 0;
}
