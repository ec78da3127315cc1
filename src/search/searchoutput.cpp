/*
 * Prints one finished iteration in the form the current protocol expects. PrintSearchLine chooses
 * the path: UCI ranks the root lines and prints up to multiPV of them, ignoring the passed score
 * and mark, while the console and xboard get one row built from bestLine. Both paths read the
 * shared node count and clock as they print.
 */
#include "search/searchoutput.h"

#include "board/attacks.h"
#include "board/makemove.h"
#include "board/move.h"
#include "board/san.h"
#include "frontend/commandloop.h"
#include "frontend/output.h"
#include "frontend/xboard.h"
#include "search/rootsearch.h"
#include "search/searchstate.h"
#include "search/strength.h"

namespace {

// Scores strictly beyond this, in either direction, are shown as mates; 32718 itself is still an
// ordinary score.
constexpr int MateThreshold = 32718;

// elapsed must not be zero, which the callers check. Dividing first gives whole nodes per
// millisecond, so 12345 nodes in 10 ms are shown as 1234000.
long long NodesPerSecond(int32_t elapsed) {
    return (long long)(nodeCount / uint64_t(elapsed)) * 1000;
}

// The unprinted line with the greatest score, earlier slots winning ties; nullptr when
// every filled line has been printed.
RootLine* BestUnprintedLine() {
    RootLine* best = nullptr;
    int bestScore = -50000;
    for (RootLine& entry : rootLines) {
        // The root search fills the slots from the front, one per legal move, so the first empty
        // line ends the list.
        if (entry.line.empty()) break;
        if (entry.printed) continue;
        if (entry.score > bestScore) {
            bestScore = entry.score;
            best = &entry;
        }
    }
    return best;
}

void PrintUciLines(int depth) {
    for (RootLine& entry : rootLines) entry.printed = false;
    for (int k = 1; k <= multiPV && k <= RootLineCount; ++k) {
        RootLine* entry = BestUnprintedLine();
        // With fewer root lines than multiPV asks for, the remaining rounds find nothing and print
        // nothing.
        if (!entry) continue;
        entry->printed = true;
        int s = entry->score;
        int32_t elapsed = ElapsedMs();
        Output("info multipv %d ", k);
        Output("depth %d ", depth);
        Output("score");
        // UCI counts mates in moves, not plies: 32765 gives (32768 - 32765) / 2 + 1 = 2, and
        // -32764 gives 4 / 2, printed as "mate -2".
        if (s > MateThreshold) {
            Output(" mate %d", (32768 - s) / 2 + 1);
        } else if (s < -MateThreshold) {
            Output(" mate -%d", (s + 32768) / 2);
        } else {
            Output(" cp %d", s);
        }
        Output(" time %lld", (long long)elapsed);
        Output(" nodes %lld", (long long)nodeCount);
        if (elapsed > 0) Output(" nps %lld", NodesPerSecond(elapsed));
        Output(" pv ");
        char text[6];
        for (Move m : entry->line) Output("%s ", MoveToText(m, text));
        Output("\n");
    }
    int32_t elapsed = ElapsedMs();
    if (elapsed > 0) {
        Output("info time %lld", (long long)elapsed);
        Output(" nodes %lld", (long long)nodeCount);
        Output(" nps %lld\n", NodesPerSecond(elapsed));
    }
}

// xboard shows a score beyond 100000 as a mate: 100000 + N for a mate in N moves,
// -100000 - N when mated in N.
int XboardScore(int score) {
    // 32767 becomes 100001 and 32765 becomes 100002; on the losing side -32766 becomes -100001.
    if (score > MateThreshold) return 100000 + (32769 - score) / 2;
    if (score < -MateThreshold) return -100000 - (score + 32768) / 2;
    return score;
}

void PrintConsoleLine(const Position& rootPosition, int depth, int score, const char* mark) {
    Output(" %2d", depth);
    Output(" %9d ", protocolMode == Xboard ? XboardScore(score) : score);
    Output(" %7d ", ElapsedMs() / 10);
    Output(" %12lld ", (long long)nodeCount);
    Output(" ");
    Position copy = rootPosition;
    // ply counts half-moves from 0, so ply 7 is Black's fourth move and prints "4. ... "; the
    // increment there makes White's next move number 5.
    int moveNumber = copy.ply / 2 + 1;
    for (size_t i = 0; i < bestLine.size(); ++i) {
        Move m = bestLine[i];
        if (copy.sideToMove == White) {
            Output("%d. ", moveNumber++);
        } else if (i == 0) {
            Output("%d. ... ", moveNumber++);
        }
        char san[SanBufferSize];
        // The text is made from the position before the move, so it must come ahead of MakeMove.
        Output("%s", MoveToSan(m, copy, san));
        // A full game history leaves the rest of the variation unwritten.
        if (!MakeMove(copy, m)) break;
        if (InCheck(copy)) {
            int ply = int(i);
            // A check is mate only where the score's distance runs out at this move. A score of
            // 32765 fits at i = 2 and prints "# {+Mate in 2}"; -32766 fits at i = 1 and prints "#
            // {-Mate in 1}".
            if (score + ply == 32767 || score - ply - 1 == -32768) {
                Output("#");
                Output(score > 0 ? " {+" : " {-");
                Output("Mate in %d}", ply / 2 + 1);
            } else {
                Output("+");
            }
        }
        if (i == 0) Output("%s", mark);
        Output(" ");
    }
    Output("\n");
}

}  // namespace

void PrintSearchLine(const Position& rootPosition, int depth, int score, const char* mark) {
    // Runs ahead of the hidden test, so the throttle applies even when nothing is printed.
    if (limitStrength) ThrottleOutput();
    if (ThinkingHidden()) return;
    if (protocolMode == Uci) {
        PrintUciLines(depth);
    } else {
        PrintConsoleLine(rootPosition, depth, score, mark);
    }
}
