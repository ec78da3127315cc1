// Syzygy endgame tables: finding them, and what they say of a position. Tables are found by
// InitTablebases, mapped into memory on first use and then shared by every search thread:
// probing takes no lock and allocates nothing.
#pragma once

#include "board/position.h"
#include "board/textsink.h"

// The outcome for the side to move under the fifty-move rule: a cursed win is a win that
// takes more than fifty moves without a capture or pawn move (a draw under the rule), a
// blessed loss the loss the rule saves.
enum WdlOutcome : int {
    WdlLoss = -2,
    WdlBlessedLoss = -1,
    WdlDraw = 0,
    WdlCursedWin = 1,
    WdlWin = 2
};

// What the folders of a path hold: tables counts each material with a usable WDL file.
struct TablebaseFiles {
    int tables;
    int largestPieces;  // 0: none
    int wdlFiles, dtzFiles;
    int badFiles;  // present but unusable, each reported once
};

// Frees the tables found before and finds those in paths: folders separated by ':' (the
// first folder holding a table is the one used); "" finds none. A folder that cannot be read
// and a file that is not a sound table are reported to problems (when given) and left out.
// No search may run meanwhile.
TablebaseFiles InitTablebases(const char* paths, const TextSink* problems = nullptr);
// The most pieces of a usable WDL table (0: none).
int TablebaseLargest();
// Reports, once each, the files that could not be mapped at their first use (they were sound
// when found, and changed or vanished since); those are treated as absent.
void ReportTablebaseProblems(const TextSink& sink);

// The outcome of pos for its side to move, captures and en-passant captures resolved. False
// when pos has castling rights, more pieces than the tables, or a table it needs is missing
// or unusable. Thread-safe; pos comes back as it was.
bool ProbeWdl(Position& pos, WdlOutcome* outcome);
// Plies to the next capture or pawn move with best play, signed for the side to move: > 0 a
// win, < 0 a loss, 0 a draw (and 1 or -1 where that move comes now, -1 also for a mated side).
// |dtz| > 100 for a cursed win or a blessed loss. The fifty-move counter of pos is not
// counted in; a value may be one ply longer than the shortest (the tables store some in
// moves). False as for ProbeWdl, or when the DTZ table is missing.
bool ProbeDtz(Position& pos, int* dtz);

// The outcome with the position's fifty-move counter counted in: a win (or loss) whose zeroing
// move comes only after the counter has passed 100 plies is cursed (blessed). The tables'
// own outcomes hold at a counter of 0.
inline WdlOutcome OutcomeAtCounter(WdlOutcome wdl, int dtz, int fiftyCounter) {
    int distance = dtz < 0 ? -dtz : dtz;
    if (distance + fiftyCounter <= 100) return wdl;
    return wdl == WdlWin ? WdlCursedWin : wdl == WdlLoss ? WdlBlessedLoss : wdl;
}
