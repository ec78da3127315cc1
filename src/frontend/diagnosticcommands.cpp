/*
 * Serves the commands that examine a position, a file or the engine's speed. The long ones start a
 * job: the part on the calling thread copies what the work needs, and the lambda then runs on the
 * worker while the loop goes on reading lines. The short ones finish on the calling thread before
 * they return.
 */
#include "frontend/diagnosticcommands.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "board/textfile.h"
#include "diagnostics/bench.h"
#include "diagnostics/epdtest.h"
#include "diagnostics/evalcheck.h"
#include "diagnostics/perft.h"
#include "diagnostics/tablebasereport.h"
#include "eval/evaluate.h"
#include "frontend/input.h"
#include "frontend/job.h"
#include "frontend/output.h"
#include "frontend/play.h"
#include "frontend/session.h"
#include "frontend/words.h"
#include "search/searchthread.h"
#include "syzygy/tablebase.h"

namespace {

// Copies word number index of line into buffer, cut to LineBufferSize - 1 characters; false,
// with an empty buffer, when the line has no such word.
bool CopyWordAt(const char* line, int index, char (&buffer)[LineBufferSize]) {
    buffer[0] = '\0';
    const char* word = FindWord(line, index);
    if (!word) return false;
    CopyWord(word, buffer, sizeof buffer);
    return true;
}

// Runs on the worker, with a copy of the game position: the test leaves it as it found it.
void MirrorTestCommand(const char* line, Position game) {
    char name[LineBufferSize];
    // One job runs at a time, so the main search's pawn cache is free for it.
    if (CopyWordAt(line, 1, name)) {
        MirrorTest(name, game, MainSearchThread().pawnTable, consoleSink);
    }
}

}  // namespace

void PerftJob(const char* line) {
    const char* depthWord = FindWord(line, 1);
    // Settled before the job starts, so the worker sees only the final depth; without an argument
    // the request is for depth 1.
    int depth = LimitPerftDepth(depthWord ? ReadInt(depthWord) : 1, consoleSink);
    // The position is captured by value, so the worker counts on its own board and not on the
    // session's.
    StartJob(JobKind::Perft, [pos = session.game, depth] {
        PerftCount count;
        if (!CountRootMoves(pos, depth, count, consoleSink)) return JobOutcome();
        // What comes after the totals is the loop's.
        CloseJobInput();
        PrintPerftTotals(count, consoleSink);
        return JobOutcome();
    });
}

void BenchJob(const char* line) {
    // The line belongs to the caller, which may drop it once this returns while the worker is
    // still running, so its text is copied.
    StartJob(JobKind::Bench, [text = std::string(line)] {
        BenchCommand(text.c_str());
        return JobOutcome();
    });
}

void MirrorTestJob(const char* line) {
    StartJob(JobKind::MirrorTest, [text = std::string(line), game = session.game] {
        MirrorTestCommand(text.c_str(), game);
        return JobOutcome();
    });
}

void EpdTestJob(const char* line) {
    const char* word = FindWord(line, 1);
    if (!word) {
        Output("usage: epdtest <file.epd> <seconds>\n");
        return;
    }
    std::string name(word, strcspn(word, " "));
    // Opened before the job starts, so that a bad name is reported at once and no job begins.
    // After that the worker owns the file and closes it.
    FILE* file = OpenFile(name.c_str(), "rt");
    if (!file) {
        Output("Unable to open file: %s\n", name.c_str());
        return;
    }
    const char* seconds = FindWord(line, 2);
    const char* confirmations = FindWord(line, 3);
    int count = confirmations ? ReadInt(confirmations) : 3;
    double time = seconds ? ReadFloat(seconds) : 1.0;
    EpdSettings settings;
    settings.confirmations = count;
    settings.seconds = time;
    settings.search = GameRequest(session.game, EpdTesting);
    // Each position passed to this replaces the job's board, so JobBoard returns it instead of the
    // game position the job started with.
    settings.show = ShowOnJobBoard;
    StartJob(JobKind::EpdTest, [file, settings, name] {
        RunEpdSuite(file, settings, consoleSink);
        // Tested before fclose, after which the stream may no longer be used.
        if (ferror(file)) Output("error reading %s\n", name.c_str());
        fclose(file);
        return JobOutcome();
    });
}

void BenchCommand(const char*) {
    BenchResult result = RunBench(consoleSink, true);
    // A measured time of zero becomes a nanosecond so that the division stays defined. With
    // 3000000 nodes in 2 seconds the line shows 1500000 nps.
    double seconds = result.seconds > 0 ? result.seconds : 1e-9;
    Output("%llu nodes %llu nps\n", (unsigned long long)result.nodes,
           (unsigned long long)(double(result.nodes) / seconds));
}

void EvalCommand() {
    Output("eval = %d\n",
           Evaluate(session.game, MainSearchThread().pawnTable, -Infinity, Infinity));
}

void ListCommand() {
    PrintMoveList(session.game, consoleSink);
}

void TablebaseCommand() {
    ReportTablebaseProblems(consoleSink);
    PrintTablebaseReport(session.game, consoleSink);
}

void LoadPositionCommand(const char* line) {
    char name[LineBufferSize];
    CopyWordAt(line, 1, name);
    const char* number = FindWord(line, 2);
    LoadPositionLine(name, number ? ReadInt(number) : 1, session.game, consoleSink);
}
