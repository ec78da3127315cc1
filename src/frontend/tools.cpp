/*
 * Runs the test tools from their command lines. Perft, the bench, the mirror test and the EPD
 * suite are handed to StartJob, with their arguments captured by value because the job outlives
 * the call that started it. The evaluation, move list and position loading commands do their work
 * within the call. Results go out through Output or the console sink.
 */
#include "frontend/tools.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "board/textfile.h"
#include "diagnostics/bench.h"
#include "diagnostics/epdtest.h"
#include "diagnostics/evalcheck.h"
#include "diagnostics/perft.h"
#include "eval/evaluate.h"
#include "frontend/commandloop.h"
#include "frontend/input.h"
#include "frontend/job.h"
#include "frontend/output.h"
#include "frontend/play.h"
#include "search/searchthread.h"

namespace {

// Copies word number index of line (up to the next space, at most LineBufferSize - 1
// characters) into buffer; false, with an empty buffer, when the line has no such word.
bool CopyWord(const char* line, int index, char* buffer) {
    buffer[0] = '\0';
    const char* word = FindWord(line, index);
    if (!word) return false;
    size_t length = strcspn(word, " ");
    if (length > size_t(LineBufferSize - 1)) length = LineBufferSize - 1;
    memcpy(buffer, word, length);
    buffer[length] = '\0';
    return true;
}

void MirrorTestCommand(const char* line) {
    char name[LineBufferSize];
    // One job runs at a time, so the main search's pawn cache is free for it.
    if (CopyWord(line, 1, name)) {
        MirrorTest(name, gamePosition, MainSearchThread().pawnTable, consoleSink);
    }
}

// Runs the command on the worker, with a copy of its line.
void RunAsJob(JobKind kind, SearchState state, void (*command)(const char*), const char* line) {
    // The job owns a string copy of the line, so the caller's buffer need not last until the
    // command runs.
    StartJob(kind, state, [command, text = std::string(line)] { command(text.c_str()); });
}

}  // namespace

void PerftJob(const char* line) {
    const char* depthWord = FindWord(line, 1);
    int depth = LimitPerftDepth(depthWord ? ReadInt(depthWord) : 1, consoleSink);
    // The position is copied too: the count works on the board as it stood when the job was
    // started.
    StartJob(JobKind::Perft, NotSearching, [pos = gamePosition, depth] {
        PerftCount count;
        if (!CountRootMoves(pos, depth, count, consoleSink)) return;
        // What comes after the totals is the loop's.
        CloseJobInput();
        PrintPerftTotals(count, consoleSink);
    });
}

void BenchJob(const char* line) {
    RunAsJob(JobKind::Bench, NotSearching, BenchCommand, line);
}

void MirrorTestJob(const char* line) {
    RunAsJob(JobKind::MirrorTest, NotSearching, MirrorTestCommand, line);
}

void EpdTestJob(const char* line) {
    const char* word = FindWord(line, 1);
    if (!word) {
        Output("usage: epdtest <file.epd> <seconds>\n");
        return;
    }
    // The word points into the caller's line, so the job needs a name of its own for its error
    // message.
    std::string name(word, strcspn(word, " "));
    // Opened before the job starts, so that a bad name is reported at once and no job begins. From
    // then on the job owns the file and closes it.
    FILE* file = OpenFile(name.c_str(), "rt");
    if (!file) {
        Output("Unable to open file: %s\n", name.c_str());
        return;
    }
    const char* seconds = FindWord(line, 2);
    const char* confirmations = FindWord(line, 3);
    // Without the optional words it is three confirmations and one second: "epdtest a.epd 5" gives
    // 5.0 seconds and 3 confirmations.
    int count = confirmations ? ReadInt(confirmations) : 3;
    double time = seconds ? ReadFloat(seconds) : 1.0;
    EpdSettings settings;
    settings.confirmations = count;
    settings.seconds = time;
    settings.search = GameRequest(gamePosition, EpdTesting);
    settings.show = ShowOnJobBoard;
    StartJob(JobKind::Search, EpdTesting, [file, settings, name] {
        RunEpdSuite(file, settings, consoleSink);
        // Asked before fclose, after which the stream may no longer be used.
        if (ferror(file)) Output("error reading %s\n", name.c_str());
        fclose(file);
    });
}

void BenchCommand(const char*) {
    BenchResult result = RunBench(consoleSink, true);
    // A run measured as zero seconds would divide by zero; with 1e-9 instead, 1000 nodes print as
    // 1000000000000 nps.
    double seconds = result.seconds > 0 ? result.seconds : 1e-9;
    Output("%llu nodes %llu nps\n", (unsigned long long)result.nodes,
           (unsigned long long)(double(result.nodes) / seconds));
}

void EvalCommand() {
    Output("eval = %d\n",
           Evaluate(gamePosition, MainSearchThread().pawnTable, -Infinity, Infinity));
}

void ListCommand() {
    PrintMoveList(gamePosition, consoleSink);
}

void LoadPositionCommand(const char* line) {
    char name[LineBufferSize];
    // The result can be ignored: without a name the buffer holds the empty string, which is passed
    // on.
    CopyWord(line, 1, name);
    const char* number = FindWord(line, 2);
    LoadPositionLine(name, number ? ReadInt(number) : 1, gamePosition, consoleSink);
}
