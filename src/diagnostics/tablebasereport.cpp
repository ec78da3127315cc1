#include "diagnostics/tablebasereport.h"

#include <cstdlib>

#include "board/makemove.h"
#include "board/move.h"
#include "board/movegen.h"
#include "syzygy/tablebase.h"

namespace {

const char* OutcomeWord(int wdl) {
    static const char* const Words[5] = {"loss", "blessed-loss", "draw", "cursed-win", "win"};
    return Words[wdl + 2];
}

}  // namespace

void PrintTablebaseReport(Position& pos, const TextSink& out) {
    if (TablebaseLargest() == 0) {
        Print(out, "no tablebases: SyzygyPath names no folder with tables\n");
        return;
    }
    WdlOutcome wdl;
    if (!ProbeWdl(pos, &wdl)) {
        Print(out, "position not in the tablebases\n");
        return;
    }
    int dtz;
    if (!ProbeDtz(pos, &dtz)) {
        Print(out, "wdl %s dtz unknown\n", OutcomeWord(wdl));
    } else {
        // The tables count a mated side one ply from the mate; nothing is left to play.
        Print(out, "wdl %s dtz %d\n", OutcomeWord(wdl), CountLegalMoves(pos) ? abs(dtz) : 0);
    }
    MoveList moves;
    GenerateAllMoves(moves, pos);
    for (int i = 0; i < moves.count; ++i) {
        Move m = MoveAt(moves, i);
        if (!MakeMove(pos, m)) continue;
        WdlOutcome after;
        bool known = ProbeWdl(pos, &after);
        UnmakeMove(pos);
        char text[8];
        MoveToText(m, text);
        Print(out, "move %s %s\n", text, known ? OutcomeWord(-after) : "unknown");
    }
}
