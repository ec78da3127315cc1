#include "diagnostics/epdtest.h"

#include <cstring>
#include <string>

#include "board/move.h"
#include "board/numbers.h"
#include "board/san.h"
#include "board/textfile.h"
#include "search/driver.h"
#include "search/searchrequest.h"
#include "search/searchstate.h"
#include "search/searchthread.h"
#include "search/sharedsearch.h"
#include "search/threadpool.h"
#include "search/tt.h"

namespace {

// Whether the move the search prefers answers the line: one of its bm moves, or for a line
// with am and no bm any move it does not list. Moves are looked for as SAN or coordinate
// text anywhere in the line.
bool IsRightAnswer(const Position& root, const MoveLine& bestLine, const char* line) {
    bool right = false;
    if (!bestLine.empty()) {
        Position pos = root;
        Move m = bestLine.front();
        char san[SanBufferSize], text[6];
        right = strstr(line, MoveToSan(m, pos, san)) != nullptr ||
                strstr(line, MoveToText(m, text)) != nullptr;
    }
    if (strstr(line, "am") && !strstr(line, "bm")) right = !right;
    return right;
}

// The position under test, as the iteration report sees it.
struct EpdProgress {
    const char* line;
    int confirmations;
    int streak;  // deeper and deeper iterations that found the answer, without a miss
    int deepestRight;
    double time;
    int32_t moveMs;
    void (*printLine)(const IterationReport&);
    const TextSink* out;
};
EpdProgress progress;

// Marks every iteration right or wrong before its line, and ends the search once the
// answer has been confirmed often enough.
void ReportEpdIteration(const IterationReport& report) {
    if (!IsRightAnswer(report.root, report.thread.bestLine, progress.line)) {
        progress.streak = 0;
        Print(*progress.out, "  no ");
        progress.time = progress.moveMs / 1000.0;
    } else {
        if (report.thread.iterationDepth > progress.deepestRight) {
            ++progress.streak;
            progress.deepestRight = report.thread.iterationDepth;
        }
        progress.out->highlight(true);
        Print(*progress.out, " yes ");
        progress.out->highlight(false);
        if (progress.streak == 1) progress.time = ElapsedMs() / 1000.0;
    }
    bool decided = progress.streak >= progress.confirmations;
    if (decided) progress.out->highlight(true);
    progress.printLine(report);
    progress.out->highlight(false);
    if (decided) StopItself();
}

// True when the word appears in the line on its own: an EPD operation's opcode.
bool HasWord(const std::string& line, const char* word) {
    for (const char* at = FindWord(line.c_str(), 0); at; at = FindWord(at, 1)) {
        if (strncmp(at, word, strlen(word)) == 0 && strchr(" ;", at[strlen(word)])) return true;
    }
    return false;
}

// A line the runner tests: a position chess has rules for and a bm or am operation to judge
// the answer by. Anything else would be searched and scored for nothing. The reason a line is
// not one, or nullptr.
const char* ReadTestPosition(const std::string& line, Position& pos) {
    if (!HasWord(line, "bm") && !HasWord(line, "am")) return "a FEN with bm or am";
    const char* refusal = nullptr;
    SetFromFen(pos, line.c_str(), &refusal);
    return refusal;
}

}  // namespace

void RunEpdSuite(FILE* file, const EpdSettings& settings, const TextSink& out) {
    Position pos;
    int total = 0, solved = 0;
    double sumSquares = 0.0;
    std::string line;
    for (int number = 1; ReadTextLine(file, line); ++number) {
        if (line.find_first_not_of(' ') == std::string::npos) continue;
        if (const char* refusal = ReadTestPosition(line, pos)) {
            Print(out, "line %d is no test position (%s): skipped\n", number, refusal);
            continue;
        }
        Print(out, "%s\n\n", line.c_str());
        if (settings.show) settings.show(pos);
        double time = 0.0;
        RunEpdPosition(pos, line.c_str(), settings, total, solved, time, out);
        if (sharedSearch.stop == StopQuit) break;
        sumSquares += time * time;
        Print(out, "\nScore: %d / ", solved);
        Print(out, "%d\n", total);
        Print(out, "<Sq. time> = %lf\n\n", sumSquares / total);
        if (sharedSearch.stop == StopAbort) break;
    }
}

void RunEpdPosition(const Position& position, const char* line, const EpdSettings& settings,
                    int& total, int& solved, double& time, const TextSink& out) {
    // The last position's search stopped itself; a stop asked from outside stays.
    ForgetOwnStop();
    int32_t ms = TruncateToInt32(settings.seconds * 1000.0);
    SearchRequest request = settings.search;
    request.root = position;
    // Moves named for another root have no place here.
    request.rootMoves.clear();
    request.kind = EpdTesting;
    request.limits = {0, 0, 0, ms, ms};
    request.hooks.reportIteration = ReportEpdIteration;
    // The clock starts once the table is empty and its pages are in: emptying a large one, or
    // searching beside the thread that faults in a new one, takes longer than a short time
    // per position.
    AwaitHashPages();
    request.clearTable = true;
    request.clockStarted = false;
    progress = {
        line, settings.confirmations, 0, 0, ms / 1000.0, ms, settings.search.hooks.reportIteration,
        &out};
    RunSearch(request);
    time = progress.time;
    ++total;
    if (progress.streak > 0) ++solved;
}
