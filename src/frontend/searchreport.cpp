#include "frontend/searchreport.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "board/attacks.h"
#include "board/makemove.h"
#include "board/move.h"
#include "board/movegen.h"
#include "board/san.h"
#include "frontend/output.h"
#include "frontend/session.h"
#include "search/searchrequest.h"
#include "search/searchstate.h"
#include "search/searchthread.h"
#include "search/sharedsearch.h"
#include "search/tablebasesearch.h"
#include "search/tableline.h"
#include "search/threadpool.h"
#include "search/tt.h"
#include "syzygy/tablebase.h"

namespace {

long long NodesPerSecond(uint64_t nodes, int32_t elapsed) {
    // The division comes first and drops the remainder: 5000 nodes in 3 ms give 1666 * 1000 =
    // 1666000. Callers must rule out an elapsed time of 0.
    return (long long)(nodes / uint64_t(elapsed)) * 1000;
}

// The unprinted line with the greatest score, earlier slots winning ties; nullptr when
// every filled line has been printed.
const RootLine* BestUnprintedLine(const RootLine* rootLines, const bool* printed) {
    const RootLine* best = nullptr;
    int bestScore = -Infinity;
    for (int i = 0; i < RootLineCount; ++i) {
        const RootLine& entry = rootLines[i];
        // Filled slots are contiguous from slot 0, so the first empty one ends the scan.
        if (entry.line.empty()) break;
        if (printed[i]) continue;
        if (entry.score > bestScore) {
            bestScore = entry.score;
            best = &entry;
        }
    }
    return best;
}

// The line to show for a searched line: continued from the table, and, when the table no
// longer holds its continuation either (with several threads the table's slots turn over
// fast), by the longer line shown before for the same root position that starts with all
// of it.
// The lines shown since the search began, one per root move.
uint64_t shownRootKey = 0;
std::vector<MoveLine> shown;

MoveLine ShownLine(const Position& root, const MoveLine& searched, int depth) {
    MoveLine line = CompleteFromTable(root, searched, depth);
    if (PositionKey(root) != shownRootKey) {
        shownRootKey = PositionKey(root);
        shown.clear();
    }
    if (line.empty()) return line;
    for (MoveLine& earlier : shown) {
        if (earlier.front() != line.front()) continue;
        if (earlier.size() > line.size() && std::equal(line.begin(), line.end(), earlier.begin())) {
            return earlier;
        }
        earlier = line;
        return line;
    }
    shown.push_back(line);
    return line;
}

// The root lines a report shows, best first: as many as MultiPV asks for and the root
// search filled.
int ReportedLines(const SearchThread& thread, const RootLine* (&lines)[RootLineCount]) {
    bool printed[RootLineCount] = {};
    int wanted = std::min<int>(sharedSearch.request.multiPV, RootLineCount);
    int count = 0;
    while (count < wanted) {
        const RootLine* entry = BestUnprintedLine(thread.rootLines, printed);
        if (!entry) break;
        printed[entry - thread.rootLines] = true;
        lines[count++] = entry;
    }
    return count;
}

void PrintUciLines(const Position& root, const SearchThread& thread, int depth) {
    const RootLine* lines[RootLineCount];
    int count = ReportedLines(thread, lines);
    uint64_t nodes = SearchedNodes(thread);
    for (int k = 1; k <= count; ++k) {
        const RootLine* entry = lines[k - 1];
        int s = ShownScore(entry->score);
        int32_t elapsed = ElapsedMs();
        Output("info multipv %d ", k);
        Output("depth %d seldepth %d ", depth, std::max(thread.selDepth, depth));
        Output("score");
        if (s >= MateBound) {
            Output(" mate %d", (MateScore - s) / 2 + 1);
        } else if (s <= -MateBound) {
            Output(" mate -%d", (s + MateScore) / 2);
        } else {
            Output(" cp %d", s);
        }
        Output(" time %lld", (long long)elapsed);
        Output(" nodes %lld", (long long)nodes);
        if (elapsed > 0) Output(" nps %lld", NodesPerSecond(nodes, elapsed));
        Output(" hashfull %d", HashFullPermille());
        if (TablebaseLargest() > 0)
            Output(" tbhits %llu", (unsigned long long)SearchedTbHits(thread));
        Output(" pv ");
        char text[6];
        for (Move m : ShownLine(root, entry->line, depth)) {
            Output("%s ", MoveToText(m, text));
        }
        Output("\n");
    }
    int32_t elapsed = ElapsedMs();
    if (elapsed > 0) {
        Output("info time %lld", (long long)elapsed);
        Output(" nodes %lld", (long long)nodes);
        Output(" nps %lld\n", NodesPerSecond(nodes, elapsed));
    }
}

// xboard shows a score beyond 100000 as a mate: 100000 + N for a mate in N moves,
// -100000 - N when mated in N.
int XboardScore(int score) {
    // MateScore - 3 becomes 100000 + 4 / 2 = 100002, and -MateScore + 4 becomes -100002.
    if (score >= MateBound) return 100000 + (MateScore + 1 - score) / 2;
    if (score <= -MateBound) return -100000 - (score + MateScore) / 2;
    return score;
}

void PrintConsoleLine(const IterationReport& report, const MoveLine& searched, int searchedScore,
                      const char* mark) {
    int score = ShownScore(searchedScore);
    MoveLine bestLine = ShownLine(report.root, searched, report.depth);
    Position copy = report.root;
    // xboard reads a pondering line from the position before the reply the search expects:
    // the line starts with that reply.
    size_t reply = 0;
    if (session.protocol == Xboard && searchState == Pondering && session.expectedReply != 0) {
        // The root is the position after the reply (the command loop owns the game position).
        UnmakeMove(copy);
        bestLine.insert(bestLine.begin(), session.expectedReply);
        reply = 1;
    }
    Output(" %2d", report.depth);
    Output(" %9d ", session.protocol == Xboard ? XboardScore(score) : score);
    Output(" %7d ", ElapsedMs() / 10);
    Output(" %12lld ", (long long)SearchedNodes(report.thread));
    // xboard takes the last number before a tab as the tablebase hits.
    if (TablebaseLargest() > 0) {
        Output(" %llu\t", (unsigned long long)SearchedTbHits(report.thread));
    } else {
        Output(" ");
    }
    int moveNumber = copy.ply / 2 + 1;
    for (size_t i = 0; i < bestLine.size(); ++i) {
        Move m = bestLine[i];
        if (copy.sideToMove == White) {
            Output("%d. ", moveNumber++);
        } else if (i == 0) {
            Output("%d. ... ", moveNumber++);
        }
        char san[SanBufferSize];
        Output("%s", MoveToSan(m, copy, san));
        // A full game history leaves the rest of the variation unwritten.
        if (!MakeMove(copy, m)) break;
        if (InCheck(copy)) {
            int ply = int(i) - int(reply);
            // The mate that the score announces falls on this move.
            if (ply >= 0 && (score == MateIn(ply + 1) || score == MatedIn(ply + 1))) {
                Output("#");
                Output(score > 0 ? " {+" : " {-");
                Output("Mate in %d}", ply / 2 + 1);
            } else {
                Output("+");
            }
        }
        if (i == reply) Output("%s", mark);
        Output(" ");
    }
    Output("\n");
}

// One line per line MultiPV asks for (the first with the iteration's mark); one line of the
// iteration's own score and best line without MultiPV.
void PrintConsoleLines(const IterationReport& report) {
    if (sharedSearch.request.multiPV <= 1) {
        PrintConsoleLine(report, report.thread.bestLine, report.score, report.mark);
        return;
    }
    const RootLine* lines[RootLineCount];
    int count = ReportedLines(report.thread, lines);
    for (int k = 0; k < count; ++k) {
        PrintConsoleLine(report, lines[k]->line, lines[k]->score, k == 0 ? report.mark : "");
    }
}

}  // namespace

void ForgetShownLines() {
    shown.clear();
    shownRootKey = 0;
}

bool ThinkingHidden() {
    return session.protocol == Xboard && !session.post && searchState != Analyzing;
}

void PrintSearchLine(const IterationReport& report) {
    if (ThinkingHidden()) return;
    if (session.protocol == Uci) {
        PrintUciLines(report.root, report.thread, report.depth);
    } else {
        PrintConsoleLines(report);
    }
}

namespace {
// What the main search is at, for the status line the command loop prints while it runs.
std::atomic<Move> currentRootMove{0};
std::atomic<int> currentRootMoveNumber{0};
std::atomic<int> currentDepth{0};
}  // namespace

void PrintCurrentMove(Move move, int number, int depth) {
    currentRootMove = move;
    currentRootMoveNumber = number;
    currentDepth = depth;
    if (session.protocol != Uci || ElapsedMs() <= 1000) return;
    char text[6];
    Output("info currmove %s", MoveToText(move, text));
    Output(" currmovenumber %d\n", number);
}

void PrintSearchStatus() {
    Position root = session.game;
    int total = CountLegalMoves(root);
    Move move = currentRootMove;
    int number = currentRootMoveNumber;
    uint64_t nodes = MainSearchThread().nodes.Published() + HelperNodes();
    Output("stat01: %d %llu %d %d %d", ElapsedMs() / 10, (unsigned long long)nodes,
           int(currentDepth), total - number, total);
    if (move != 0 && number > 0) {
        char san[SanBufferSize];
        Output(" %s", MoveToSan(move, root, san));
    }
    Output("\n");
}
