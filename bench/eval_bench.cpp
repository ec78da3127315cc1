// Nanoseconds per Evaluate call with the full window over fixed middlegame positions, once
// with the pawn structure found in the pawn table and once with it rebuilt on every call.
#include <algorithm>
#include <chrono>
#include <vector>

#include "board/attacks.h"
#include "board/position.h"
#include "board/zobrist.h"
#include "eval/evaluate.h"
#include "eval/pawns.h"
#include "frontend/output.h"

namespace {

const char* const Middlegames[] = {
    "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4",
    "r1bq1rk1/ppp2ppp/2np1n2/2b1p3/2B1P3/2NP1N2/PPP2PPP/R1BQ1RK1 w - - 0 7",
    "rnbq1rk1/ppp1bppp/4pn2/3p2B1/2PP4/2N2N2/PP2PPPP/R2QKB1R w KQ - 4 6",
    "r2q1rk1/pp1bbppp/2nppn2/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R w KQ - 3 10",
    "r1b2rk1/2q1bppp/p2ppn2/1p6/3BPP2/2N2B2/PPP3PP/R2Q1R1K w - - 2 14",
    "2rq1rk1/pb2bppp/1pn1pn2/2pp4/3P4/1PNBPN2/PB3PPP/2RQ1RK1 b - - 5 12",
    "r4rk1/1ppqbppp/p1np1n2/4p3/2B1P1b1/2NP1N1P/PPPBQPP1/R4RK1 b - - 0 11",
    "3r1rk1/p1q2ppp/1pn1pn2/2b5/2P5/P1N1PN2/1BQ2PPP/3R1RK1 w - - 1 16",
};

constexpr int Runs = 9;
constexpr int CallsPerRun = 400000;

// Median nanoseconds per call; missAlways makes every call rebuild its pawn entry.
double MedianNanoseconds(const std::vector<Position>& positions, PawnTable& pawnTable,
                         bool missAlways, long long& sink) {
    std::vector<double> perCall;
    const int n = int(positions.size());
    for (int run = 0; run < Runs; ++run) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < CallsPerRun; ++i) {
            const Position& pos = positions[i % n];
            // Spoiling the stored key forces the rebuild at the cost of one store.
            if (missAlways) pawnTable.entries[pos.pawnHash & (PawnTableSize - 1)].key ^= 1;
            sink += Evaluate(pos, pawnTable, -50000, 50000);
        }
        auto elapsed = std::chrono::steady_clock::now() - start;
        perCall.push_back(std::chrono::duration<double, std::nano>(elapsed).count() / CallsPerRun);
    }
    std::sort(perCall.begin(), perCall.end());
    return perCall[Runs / 2];
}

}  // namespace

int main() {
    InitAttackTables();
    InitZobrist();
    InitEvalTables();
    std::vector<Position> positions;
    for (const char* fen : Middlegames) {
        positions.emplace_back();
        SetFromFen(positions.back(), fen);
    }
    static PawnTable pawnTable;
    ClearPawnTable(pawnTable);
    long long sink = 0;
    double hit = MedianNanoseconds(positions, pawnTable, false, sink);
    double miss = MedianNanoseconds(positions, pawnTable, true, sink);
    Output("Evaluate, %d middlegame positions, median of %d runs of %d calls\n",
           int(positions.size()), Runs, CallsPerRun);
    Output("  pawn-table hits:   %.1f ns per call\n", hit);
    Output("  pawn-table misses: %.1f ns per call\n", miss);
    Output("  (checksum %lld)\n", sink);
    return 0;
}
