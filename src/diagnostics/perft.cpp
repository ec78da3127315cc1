#include "diagnostics/perft.h"

#include <sys/resource.h>

#include <algorithm>

#include "board/makemove.h"
#include "board/move.h"
#include "board/movegen.h"
#include "frontend/commandloop.h"
#include "frontend/input.h"
#include "frontend/output.h"

namespace {

// Processor time (user and system) the process has used, in microseconds.
int64_t ProcessorMicroseconds() {
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return (int64_t(usage.ru_utime.tv_sec) + int64_t(usage.ru_stime.tv_sec)) * 1000000 +
           int64_t(usage.ru_utime.tv_usec) + int64_t(usage.ru_stime.tv_usec);
}

// A waiting "exit" (two letters at least) stops the count; any other waiting line is dropped.
bool ExitRequested() {
    if (!InputAvailable()) return false;
    char line[LineBufferSize];
    return ReadInputLine(line) && MatchesCommand(line, "exit", 2);
}

// The requested depth held to what the move lists allow.
int LimitDepth(int depth) {
    if (depth <= MaxPerftDepth) return depth;
    Output("perft depth limited to %d\n", MaxPerftDepth);
    return MaxPerftDepth;
}

}  // namespace

uint64_t Perft(Position& pos, int depth) {
    if (depth == 0) return 1;
    // The last ply is counted without making its moves; the totals are the same.
    if (depth == 1) return uint64_t(CountLegalMoves(pos));
    MoveList& list = PlyMoveLists[depth];
    GenerateAllMoves(list, pos);
    uint64_t sum = 0;
    for (int i = 0; i < list.count; ++i) {
        if (MakeMove(pos, MoveAt(list, i))) {
            sum += Perft(pos, depth - 1);
            UnmakeMove(pos);
        }
    }
    return sum;
}

void PerftCommand(const char* line) {
    const char* depthWord = FindWord(line, 1);
    int depth = depthWord ? ReadInt(depthWord) : 1;
    if (depth < 1) depth = 1;
    Position copy = gamePosition;
    depth = LimitDepth(depth);
    int64_t start = ProcessorMicroseconds();
    MoveList& list = PlyMoveLists[depth];
    GenerateAllMoves(list, copy);
    Output("\n");
    uint64_t total = 0;
    char text[8];
    for (int i = 0; i < list.count; ++i) {
        Move move = MoveAt(list, i);
        if (!MakeMove(copy, move)) continue;
        uint64_t count = Perft(copy, depth - 1);
        total += count;
        UnmakeMove(copy);
        Output(" %s - ", MoveToText(move, text));
        Output("%llu\n", (unsigned long long)count);
        if (ExitRequested()) return;
    }
    int64_t elapsed = ProcessorMicroseconds() - start;
    Output("\n Nodes: %llu\n", (unsigned long long)total);
    Output(" Time:  %lf\n", double(elapsed / 1000) / 1000.0);
    // A count too quick for the clock is reckoned as one microsecond.
    Output(" Knps:  %lf\n\n", double(total) * 1000.0 / double(std::max<int64_t>(elapsed, 1)));
}

void ListCommand() {
    MoveList list;
    ClearMoveList(list);
    GenerateAllMoves(list, gamePosition);
    char text[8];
    for (int i = 0; i < list.count; ++i) Output("%s ", MoveToText(MoveAt(list, i), text));
    Output(" -- total %d moves\n", list.count);
}
