#include "search/driver.h"

#include <algorithm>
#include <string>

#include "board/attacks.h"
#include "board/makemove.h"
#include "board/move.h"
#include "board/movegen.h"
#include "book/book.h"
#include "frontend/commandloop.h"
#include "frontend/output.h"
#include "frontend/uci.h"
#include "frontend/xboard.h"
#include "search/ordering.h"
#include "search/rootsearch.h"
#include "search/search.h"
#include "search/searchoutput.h"
#include "search/tt.h"

int32_t iterationDepth = 0;
int32_t aspirationWindow = 100;

namespace {

constexpr int Infinity = 50000;
constexpr int MaxIterationDepth = 64;

// The first legal move of the position, or 0 when it has none.
Move FirstLegalMove(Position& pos) {
    MoveList list;
    ClearMoveList(list);
    GenerateAllMoves(list, pos);
    for (int i = 0; i < list.count; ++i) {
        if (MakeMove(pos, MoveAt(list, i))) {
            UnmakeMove(pos);
            return MoveAt(list, i);
        }
    }
    return 0;
}

// Prints the result line of a finished game; false when the game goes on.
bool ReportFinishedGame(Position& pos) {
    if (FirstLegalMove(pos) == 0) {
        if (!InCheck(pos)) {
            Output("1/2-1/2 {Draw: stalemate}\n");
        } else if (pos.sideToMove == White) {
            Output("0-1 {Black mates}\n");
        } else {
            Output("1-0 {White mates}\n");
        }
        return true;
    }
    // A UCI interface claims draws itself and waits for a move in any position that has one.
    if (protocolMode != Uci && DrawByMaterial(pos)) {
        Output("1/2-1/2 {Draw: material}\n");
        return true;
    }
    return false;
}

void StartSearch(SearchState state) {
    searchState = state;
    stopRequest = NoStop;
    nodeCount = 0;
    StartSearchClock();
}

void PrintFenLine(const Position& pos) {
    if (protocolMode == Uci || ThinkingHidden()) return;
    char fen[FenBufferSize];
    Output("\n%s\n\n", GetFen(pos, fen));
}

void Announce(Position& gamePosition, Move move) {
    char text[6];
    MoveToText(move, text);
    if (protocolMode == Uci) {
        Output("\nbestmove %s\n", text);
    } else {
        Highlight(true);
        Output("\nmove %s\n\n", text);
        Highlight(false);
    }
    MakeMove(gamePosition, move);
}

int32_t SaturatingAdd(int32_t a, int32_t b) {
    return int32_t(std::min<int64_t>(int64_t(a) + b, INT32_MAX));
}

}  // namespace

bool ExtendTimeAfterFailure(SearchLimits& limits) {
    if (limits.timeBudget == 0 || int64_t(limits.timeBudget) <= 10 * int64_t(limits.hardMs)) {
        return false;
    }
    int32_t half = limits.hardMs / 2;
    if (limits.ceilingMs > 0) half = std::min(half, limits.ceilingMs - limits.hardMs);
    if (half <= 0) return false;
    limits.hardMs = SaturatingAdd(limits.hardMs, half);
    limits.softMs = SaturatingAdd(limits.softMs, half);
    return true;
}

void Think(Position& gamePosition) {
    bestLine.clear();
    if (ReportFinishedGame(gamePosition)) {
        // UCI requires an answer to every "go"; 0000 is its null move.
        if (protocolMode == Uci) {
            AwaitStopCommand();
            Output("\nbestmove 0000\n");
        }
        return;
    }
    // Kept in case no iteration leaves a line: the engine must always answer with a move.
    Move fallback = FirstLegalMove(gamePosition);

    StartSearch(Thinking);
    Position rootPosition = gamePosition;
    ClearHistory();
    PrintFenLine(gamePosition);

    std::string bookText;
    Move bookMove = ProbeBook(rootPosition, bookText);
    if (bookMove != 0) {
        if (protocolMode != Uci && !ThinkingHidden()) {
            Output(" 0 0 0 0      (%s)\n", bookText.c_str());
        }
        AwaitStopCommand();
        stopRequest = StopMove;
        Announce(gamePosition, bookMove);
        return;
    }

    int alpha = -Infinity, beta = Infinity, reportedDepth = 0;
    for (iterationDepth = 1; iterationDepth < MaxIterationDepth; ++iterationDepth) {
        int score = RootSearch(rootPosition, alpha, beta, iterationDepth);
        if (stopRequest != NoStop) break;
        if (score > alpha) bestLine = plyPv[0];
        const char* mark = "";
        if (score > alpha && score < beta) {
            reportedDepth = iterationDepth;
            alpha = score - aspirationWindow / 2;
            beta = score + aspirationWindow / 2;
            if (searchLimits.softMs != 0 && ElapsedMs() >= searchLimits.softMs) {
                stopRequest = StopMove;
            }
            if (searchLimits.depthLimit != 0 && iterationDepth >= searchLimits.depthLimit) {
                stopRequest = StopMove;
            }
        } else {
            ExtendTimeAfterFailure(searchLimits);
            --iterationDepth;
            if (score >= beta) {
                mark = "!";
                beta = Infinity;
            } else {
                mark = "?";
                alpha = -Infinity;
            }
        }
        PrintSearchLine(rootPosition, reportedDepth, score, mark);
        if (score + iterationDepth >= 32768) {
            if (SearchAwaitsStop()) break;  // the move waits for "stop" below
            stopRequest = StopMove;
        }
    }
    if (stopRequest == StopAbort) return;
    if (stopRequest == NoStop) AwaitStopCommand();
    Announce(gamePosition, bestLine.empty() ? fallback : bestLine.front());
}

void Analyze(const Position& gamePosition) {
    SetLimits(0, 0, 0, 0, 0);
    StartSearch(Analyzing);
    Position rootPosition = gamePosition;
    ClearHash();
    PrintFenLine(gamePosition);

    int alpha = -Infinity, beta = Infinity;
    for (iterationDepth = 1; iterationDepth < MaxIterationDepth; ++iterationDepth) {
        int score = RootSearch(rootPosition, alpha, beta, iterationDepth);
        if (stopRequest != NoStop) return;
        if (score > alpha) {
            bestLine = plyPv[0];
            if (score < beta) {
                PrintSearchLine(rootPosition, iterationDepth, score, "");
                alpha = score - aspirationWindow / 2;
                beta = score + aspirationWindow / 2;
            } else {
                PrintSearchLine(rootPosition, iterationDepth, score, "!");
                --iterationDepth;
                alpha = -Infinity;
                beta = Infinity;
            }
        } else {
            PrintSearchLine(rootPosition, iterationDepth, score, "?");
            --iterationDepth;
            alpha = -Infinity;
            beta = Infinity;
        }
    }
}
