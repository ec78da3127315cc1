// Perft speed (leaf nodes per second, median of several runs) on two standard positions,
// and the published totals of deeper counts, which must match exactly.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "board/attacks.h"
#include "board/position.h"
#include "board/zobrist.h"
#include "diagnostics/perft.h"

namespace {

struct PerftCase {
    const char* name;
    const char* fen;
    int depth;
    // Known leaf total, used twice: TimedPerft compares its count with it, and the speeds divide
    // it by the seconds, which is sound because a differing count exits first.
    unsigned long long nodes;
};

const PerftCase TimedCases[] = {
    {"initial", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 6, 119060324ULL},
    {"kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", 5,
     193690690ULL},
};

const PerftCase CheckedCases[] = {
    {"rook endgame", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", 6, 11030083ULL},
    {"promotions", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 5,
     15833292ULL},
    {"castling tricks", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 5,
     89941194ULL},
    {"middlegame", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 5,
     164075551ULL},
};

constexpr int Runs = 5;

// Shared by all the counts. TimedPerft sets it again from the FEN before each one, so no run
// depends on what an earlier one left.
Position position;

// Seconds taken by one count; exits on a wrong total.
double TimedPerft(const PerftCase& c) {
    SetFromFen(position, c.fen);
    // Started after the FEN is read, so the figure covers the count alone.
    auto start = std::chrono::steady_clock::now();
    unsigned long long nodes = Perft(position, c.depth);
    std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    if (nodes != c.nodes) {
        printf("MISMATCH %s depth %d: %llu nodes, published %llu\n", c.name, c.depth, nodes,
               c.nodes);
        // Ends the whole program with a failing status, so callers may take any returned time as
        // that of a correct count.
        exit(1);
    }
    return seconds.count();
}

}  // namespace

int main() {
    InitAttackTables();
    InitZobrist();
    for (const PerftCase& c : TimedCases) {
        std::vector<double> rates;
        // Nodes over seconds: the initial position's 119060324 nodes in 0.5 s would give about 238
        // Mnps.
        for (int run = 0; run < Runs; ++run) rates.push_back(double(c.nodes) / TimedPerft(c));
        // Ascending order puts the slowest run at the front, the fastest at the back and the
        // median at index 2 of the 5.
        std::sort(rates.begin(), rates.end());
        printf("perft %-9s depth %d: %llu nodes, median %.2f Mnps (min %.2f, max %.2f, %d runs)\n",
               c.name, c.depth, c.nodes, rates[Runs / 2] / 1e6, rates.front() / 1e6,
               rates.back() / 1e6, Runs);
    }
    // Counted once each, since the total matters here and the speed is a by-product.
    for (const PerftCase& c : CheckedCases) {
        double seconds = TimedPerft(c);
        printf("perft %-15s depth %d: %llu nodes, matches (%.2f Mnps)\n", c.name, c.depth, c.nodes,
               double(c.nodes) / seconds / 1e6);
    }
    return 0;
}
