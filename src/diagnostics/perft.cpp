#include "diagnostics/perft.h"

#include <sys/resource.h>

#include <algorithm>

#include "board/makemove.h"
#include "board/move.h"
#include "board/movegen.h"
#include "search/sharedsearch.h"

namespace {

// Processor time (user and system) the process has used, in microseconds.
int64_t ProcessorMicroseconds() {
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return (int64_t(usage.ru_utime.tv_sec) + int64_t(usage.ru_stime.tv_sec)) * 1000000 +
           int64_t(usage.ru_utime.tv_usec) + int64_t(usage.ru_stime.tv_usec);
}

// Counts already made during one count, by position and remaining depth: transpositions
// are counted once. An entry records everything the move tree depends on (the side to move
// is in the hash), so a hit gives the exact count; each count starts a new generation, so
// that it reuses nothing from an earlier one and its timing stays honest.
struct CachedCount {
    uint64_t key;
    uint64_t word;  // count << 14 | generation << 6 | depth
};
constexpr int CacheBits = 20;
constexpr uint64_t CountLimit = uint64_t(1) << 50;
CachedCount countCache[1 << CacheBits];
uint64_t generation = 0;
// Set while the root moves are counted: the stop request ends the count.
bool stoppable = false;

uint64_t CountKey(const Position& pos) {
    // The extra state as a small number, spread by an odd multiplier so that distinct
    // states stay distinct.
    uint64_t extra = uint64_t(pos.castling & 15) | uint64_t(pos.epSquare) << 4 |
                     uint64_t(pos.kingSquare[White]) << 11 | uint64_t(pos.kingSquare[Black]) << 17;
    return pos.hash ^ ((extra + 1) * 0x9E3779B97F4A7C15ULL);
}

uint64_t CountPaths(Position& pos, int depth) {
    if (depth == 0) return 1;
    // A stopped command is left unfinished; its figures are not printed.
    if (stoppable && StopRequested()) return 0;
    // The last ply is counted without making its moves; the totals are the same.
    if (depth == 1) return uint64_t(CountLegalMoves(pos));
    uint64_t key = CountKey(pos);
    CachedCount& slot = countCache[key >> (64 - CacheBits)];
    uint64_t tag = generation << 6 | uint64_t(depth);
    if (slot.key == key && (slot.word & 0x3FFF) == tag) return slot.word >> 14;
    MoveList& list = PlyMoveLists[depth];
    GenerateAllMoves(list, pos);
    uint64_t sum = 0;
    for (int i = 0; i < list.count; ++i) {
        if (MakeMove(pos, MoveAt(list, i))) {
            sum += CountPaths(pos, depth - 1);
            UnmakeMove(pos);
        }
    }
    if (sum < CountLimit && !(stoppable && StopRequested())) slot = {key, sum << 14 | tag};
    return sum;
}

void StartCount() {
    generation = (generation + 1) & 0xFF;
}

}  // namespace

uint64_t Perft(Position& pos, int depth) {
    StartCount();
    return CountPaths(pos, depth);
}

int LimitPerftDepth(int depth, const TextSink& out) {
    if (depth < 1) return 1;
    if (depth <= MaxPerftDepth) return depth;
    Print(out, "perft depth limited to %d\n", MaxPerftDepth);
    return MaxPerftDepth;
}

bool CountRootMoves(Position pos, int depth, PerftCount& count, const TextSink& out) {
    int64_t start = ProcessorMicroseconds();
    StartCount();
    MoveList& list = PlyMoveLists[depth];
    GenerateAllMoves(list, pos);
    Print(out, "\n");
    count.nodes = 0;
    char text[8];
    stoppable = true;
    for (int i = 0; i < list.count; ++i) {
        Move move = MoveAt(list, i);
        if (!MakeMove(pos, move)) continue;
        uint64_t paths = CountPaths(pos, depth - 1);
        count.nodes += paths;
        UnmakeMove(pos);
        if (StopRequested()) break;
        Print(out, " %s - ", MoveToText(move, text));
        Print(out, "%llu\n", (unsigned long long)paths);
    }
    stoppable = false;
    count.microseconds = ProcessorMicroseconds() - start;
    return !StopRequested();
}

void PrintPerftTotals(const PerftCount& count, const TextSink& out) {
    Print(out, "\n Nodes: %llu\n", (unsigned long long)count.nodes);
    Print(out, " Time:  %lf\n", double(count.microseconds / 1000) / 1000.0);
    // A count too quick for the clock is reckoned as one microsecond.
    Print(out, " Knps:  %lf\n\n",
          double(count.nodes) * 1000.0 / double(std::max<int64_t>(count.microseconds, 1)));
}

void PrintMoveList(const Position& pos, const TextSink& out) {
    MoveList list;
    ClearMoveList(list);
    GenerateAllMoves(list, pos);
    char text[8];
    for (int i = 0; i < list.count; ++i) Print(out, "%s ", MoveToText(MoveAt(list, i), text));
    Print(out, " -- total %d moves\n", list.count);
}
