#include "diagnostics/epdtest.h"

#include <cstring>
#include <string>

#include "board/move.h"
#include "board/san.h"
#include "frontend/commandloop.h"
#include "frontend/output.h"
#include "search/driver.h"
#include "search/rootsearch.h"
#include "search/searchoutput.h"
#include "search/searchstate.h"
#include "search/tt.h"

namespace {

constexpr int Infinity = 50000;
constexpr int MaxIterationDepth = 64;
constexpr int PieceSize = 256;  // a line is read in pieces of at most 255 characters

// Whether the move the search prefers answers the line: one of its bm moves, or for a line
// with am and no bm any move it does not list. Moves are looked for as SAN or coordinate
// text anywhere in the line.
bool IsRightAnswer(Position& pos, const char* line) {
    bool right = false;
    if (!bestLine.empty()) {
        Move m = bestLine.front();
        char san[SanBufferSize], text[6];
        right = strstr(line, MoveToSan(m, pos, san)) != nullptr ||
                strstr(line, MoveToText(m, text)) != nullptr;
    }
    if (strstr(line, "am") && !strstr(line, "bm")) right = !right;
    return right;
}

}  // namespace

void EpdTestCommand(const char* line) {
    const char* word = FindWord(line, 1);
    if (!word) {
        Output("usage: epdtest <file.epd> <seconds>\n");
        return;
    }
    std::string name(word, strcspn(word, " "));
    FILE* file = fopen(name.c_str(), "rt");
    if (!file) {
        Output("Unable to open file: %s\n", name.c_str());
        return;
    }
    const char* seconds = FindWord(line, 2);
    const char* confirmations = FindWord(line, 3);
    RunEpdSuite(file, confirmations ? ReadInt(confirmations) : 3,
                seconds ? ReadFloat(seconds) : 1.0);
    fclose(file);
}

void RunEpdSuite(FILE* file, int confirmations, double seconds) {
    Position saved = gamePosition;
    int32_t ms = TruncateToInt32(seconds * 1000.0);
    SetLimits(0, 0, 0, ms, ms);
    int total = 0, solved = 0;
    double sumSquares = 0.0;
    char piece[PieceSize];
    while (fgets(piece, PieceSize, file)) {
        bool ok = SetFromFen(gamePosition, piece);
        Output("%s", piece);
        Output("\n");
        if (!ok) break;
        double time = 0.0;
        RunEpdPosition(gamePosition, piece, confirmations, total, solved, time);
        sumSquares += time * time;
        Output("\nScore: %d / ", solved);
        Output("%d\n", total);
        Output("<Sq. time> = %lf\n\n", sumSquares / total);
        if (stopRequest == StopAbort) break;
    }
    gamePosition = saved;
}

void RunEpdPosition(const Position& position, const char* line, int confirmations, int& total,
                    int& solved, double& time) {
    searchState = EpdTesting;
    stopRequest = NoStop;
    nodeCount = 0;
    // The time limit acts once a line exists; the last position's line must not count.
    bestLine.clear();
    StartSearchClock();
    Position p = position;
    ClearHash();
    time = searchLimits.hardMs / 1000.0;

    iterationDepth = 1;
    int depth = 1, alpha = -Infinity, beta = Infinity, streak = 0, deepestRight = 0;
    for (;;) {
        int score = RootSearch(p, alpha, beta, depth);
        if (stopRequest != NoStop) break;
        if (score > alpha) bestLine = plyPv[0];
        bool right = IsRightAnswer(p, line);

        const char* mark = "";
        if (score <= alpha) {
            mark = "?";
        } else if (score >= beta) {
            mark = "!";
        }
        if (*mark) {
            --iterationDepth;
            alpha = -Infinity;
            beta = Infinity;
        } else {
            alpha = score - aspirationWindow / 2;
            beta = score + aspirationWindow / 2;
        }

        if (!right) {
            streak = 0;
            Output("  no ");
            time = searchLimits.hardMs / 1000.0;
        } else {
            if (iterationDepth > deepestRight) {
                ++streak;
                deepestRight = iterationDepth;
            }
            Highlight(true);
            Output(" yes ");
            Highlight(false);
            if (streak == 1) time = ElapsedMs() / 1000.0;
        }

        bool settled = alpha < score && score < beta;
        bool decided = settled && streak >= confirmations;
        if (decided) Highlight(true);
        PrintSearchLine(p, depth, score, mark);
        Highlight(false);
        if (decided) break;
        ++iterationDepth;
        depth = iterationDepth;
        if (depth >= MaxIterationDepth) break;
    }
    ++total;
    if (streak > 0) ++solved;
}
