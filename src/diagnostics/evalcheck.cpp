/*
 * Feeds the lines of a text file to the FEN parser, either to compare each position's score with
 * its mirror image's or to set up one chosen line. Both commands open and read through the same
 * two helpers, and each closes the file itself.
 */
#include "diagnostics/evalcheck.h"

#include <cstdio>

#include "board/textfile.h"
#include "eval/evaluate.h"
#include "search/sharedsearch.h"

namespace {

// A longer line is read in pieces of this length less one, each a line, as on input.
constexpr int PositionLineSize = 4096;

FILE* OpenPositionFile(const char* name, const TextSink& out) {
    FILE* file = OpenFile(name, "r");
    if (!file) Print(out, "Can't open file: %s\n", name);
    return file;
}

// The buffer must hold PositionLineSize characters. False means that nothing more could be read.
bool ReadPositionLine(FILE* file, char* buffer) {
    if (!fgets(buffer, PositionLineSize, file)) return false;
    StripLineEnd(buffer);
    return true;
}

}  // namespace

void MirrorTest(const char* name, Position& pos, PawnTable& pawnTable, const TextSink& out) {
    FILE* file = OpenPositionFile(name, out);
    if (!file) return;
    const Position saved = pos;
    char text[PositionLineSize];
    while (!StopRequested() && ReadPositionLine(file, text)) {
        Print(out, "%s\n", text);
        const char* refusal = nullptr;
        if (!SetFromFen(pos, text, &refusal)) {
            Print(out, "Illegal position: %s\n", refusal);
            continue;
        }
        // The widest window keeps the lazy cut-off from returning a bound in place of the score.
        // Scores are from the side to move's view, so the two must match without a change of sign.
        int e1 = Evaluate(pos, pawnTable, -Infinity, Infinity);
        MirrorPosition(pos);
        int e2 = Evaluate(pos, pawnTable, -Infinity, Infinity);
        if (e1 != e2) {
            Print(out, "Incorrect evaluation:\n");
            Print(out, "e1 = %d\n", e1);
            Print(out, "e2 = %d\n", e2);
            break;
        }
    }
    fclose(file);
    pos = saved;
    Print(out, "\n");
}

void LoadPositionLine(const char* name, int target, Position& pos, const TextSink& out) {
    FILE* file = OpenPositionFile(name, out);
    if (!file) return;
    char text[PositionLineSize];
    int count = 0;
    while (count < target && ReadPositionLine(file, text)) ++count;
    // A target below 1 never enters the loop and leaves text unset, so it must be refused before
    // the print. Target 3 in a file of two lines ends with count 2.
    if (target < 1 || count < target) {
        Print(out, "Incorrect line number\n");
        fclose(file);
        return;
    }
    Print(out, "%s\n\n", text);
    const char* refusal = nullptr;
    if (!SetFromFen(pos, text, &refusal)) Print(out, "Illegal position: %s\n", refusal);
    fclose(file);
}
