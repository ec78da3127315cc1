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

// The outcome for the side to move, its fifty-move counter counted in (as far as the DTZ
// table tells); false when the position is not in the tables.
bool OutcomeHere(Position& pos, WdlOutcome& wdl, int& dtz, bool& dtzKnown) {
    if (!ProbeWdl(pos, &wdl)) return false;
    dtzKnown = ProbeDtz(pos, &dtz);
    // A mate ends the game whatever the counter.
    if (dtzKnown && CountLegalMoves(pos)) wdl = OutcomeAtCounter(wdl, dtz, pos.fiftyCounter);
    return true;
}

}  // namespace

void PrintTablebaseReport(Position& pos, const TextSink& out) {
    if (TablebaseLargest() == 0) {
        Print(out, "no tablebases: SyzygyPath names no folder with tables\n");
        return;
    }
    WdlOutcome wdl;
    int dtz = 0;
    bool dtzKnown;
    if (!OutcomeHere(pos, wdl, dtz, dtzKnown)) {
        Print(out, "position not in the tablebases\n");
        return;
    }
    if (!dtzKnown) {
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
        int afterDtz;
        bool afterDtzKnown;
        bool known = OutcomeHere(pos, after, afterDtz, afterDtzKnown);
        UnmakeMove(pos);
        char text[8];
        MoveToText(m, text);
        Print(out, "move %s %s\n", text, known ? OutcomeWord(-after) : "unknown");
    }
}
