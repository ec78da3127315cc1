#include "frontend/tools.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "board/textfile.h"
#include "diagnostics/bench.h"
#include "diagnostics/epdtest.h"
#include "diagnostics/evalcheck.h"
#include "diagnostics/perft.h"
#include "frontend/commandloop.h"
#include "frontend/job.h"
#include "frontend/output.h"

namespace {

// Runs the command on the worker, with a copy of its line.
void RunAsJob(JobKind kind, SearchState state, void (*command)(const char*), const char* line) {
    StartJob(kind, state, [command, text = std::string(line)] { command(text.c_str()); });
}

}  // namespace

void PerftJob(const char* line) {
    const char* depthWord = FindWord(line, 1);
    int depth = LimitPerftDepth(depthWord ? ReadInt(depthWord) : 1);
    StartJob(JobKind::Perft, NotSearching, [pos = gamePosition, depth] {
        PerftCount count;
        if (!CountRootMoves(pos, depth, count)) return;
        // What comes after the totals is the loop's.
        CloseJobInput();
        PrintPerftTotals(count);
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
    std::string name(word, strcspn(word, " "));
    FILE* file = OpenFile(name.c_str(), "rt");
    if (!file) {
        Output("Unable to open file: %s\n", name.c_str());
        return;
    }
    const char* seconds = FindWord(line, 2);
    const char* confirmations = FindWord(line, 3);
    int count = confirmations ? ReadInt(confirmations) : 3;
    double time = seconds ? ReadFloat(seconds) : 1.0;
    StartJob(JobKind::Search, EpdTesting, [file, count, time, name] {
        RunEpdSuite(file, count, time, ShowOnJobBoard);
        if (ferror(file)) Output("error reading %s\n", name.c_str());
        fclose(file);
    });
}
