// Search speed with the tablebases: five-piece positions searched to a fixed depth with the
// tables probed and with probing off (the path empty and a probe limit of 0 take the same
// branch), the two taking turns so that a change in the machine's load falls on both; the
// median nodes per second of several runs each, and their ratio. The tables' folder is the
// argument (../shared/syzygy by default, from the top of the tree).
#include <algorithm>
#include <chrono>
#include <vector>

#include "board/attacks.h"
#include "board/zobrist.h"
#include "eval/evaluate.h"
#include "frontend/output.h"
#include "search/searchrequest.h"
#include "search/searchstate.h"
#include "search/searchthread.h"
#include "search/threadpool.h"
#include "search/tt.h"
#include "syzygy/tablebase.h"

namespace {

constexpr int Runs = 7;
constexpr int Depth = 12;
constexpr double HashMegabytes = 16;

// Rook and pawn against rook and the tables it promotes into, either side to move.
const char* const Positions[] = {
    "8/8/4k3/8/2R1P3/8/5r2/4K3 w - - 0 1", "8/5k2/8/4P3/8/8/r7/4K2R b - - 0 1",
    "8/1k6/8/1P6/8/8/r7/2K1R3 w - - 0 1",  "6k1/8/8/6P1/8/8/r7/5RK1 b - - 0 1",
    "3r4/8/3k4/8/8/2Q5/4R3/4K3 w - - 0 1", "7r/8/3k4/8/3B4/8/1R6/4K3 w - - 0 1",
    "7r/8/3k4/8/3N4/8/1R6/4K3 b - - 0 1",  "7r/8/3k4/8/8/8/1R1R4/4K3 w - - 0 1",
};

struct Pass {
    uint64_t nodes = 0, tbHits = 0;
    double seconds = 0;
};

Pass SearchAll(bool probing) {
    Pass pass;
    for (const char* fen : Positions) {
        SearchRequest request;
        SetFromFen(request.root, fen);
        request.limits.depthLimit = Depth;
        if (!probing) request.tablebases.probeLimit = 0;
        ResizeHash(HashMegabytes);
        AwaitHashPages();
        hashAge = 0;
        BeginSearch(Thinking);
        auto start = std::chrono::steady_clock::now();
        RunSearch(request);
        pass.seconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        searchState = NotSearching;
        pass.nodes += SearchedNodes(MainSearchThread());
        pass.tbHits += SearchedTbHits(MainSearchThread());
    }
    return pass;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const char* path = argc > 1 ? argv[1] : "../shared/syzygy";
    InitAttackTables();
    InitZobrist();
    InitEvalTables();
    TablebaseFiles files = InitTablebases(path);
    if (files.largestPieces < 5) {
        Output("tablebase search: no five-piece tables in %s, nothing measured\n", path);
        return 0;
    }
    Output("tablebase search: %d tables in %s, %d positions to depth %d\n", files.tables, path,
           int(sizeof(Positions) / sizeof(Positions[0])), Depth);
    std::vector<double> without, with;
    for (int run = 0; run < Runs; run++) {
        Pass off = SearchAll(false);
        Pass on = SearchAll(true);
        without.push_back(double(off.nodes) / off.seconds);
        with.push_back(double(on.nodes) / on.seconds);
        Output(
            "run %d: without %llu nodes in %.3f s, %.0f nps; with %llu nodes in %.3f s, %.0f "
            "nps, %llu tbhits\n",
            run + 1, (unsigned long long)off.nodes, off.seconds, without.back(),
            (unsigned long long)on.nodes, on.seconds, with.back(), (unsigned long long)on.tbHits);
    }
    double medianWithout = Median(without), medianWith = Median(with);
    Output("tablebase search: median %.0f nps without tables, %.0f with, %.1f%%\n", medianWithout,
           medianWith, 100.0 * medianWith / medianWithout);
    InitTablebases("");
    return 0;
}
