// Start-up cost of the shipped opening book: LoadBook on data/book.txt (median of several
// runs), and the time of one probe in the starting position. Run from the repository root.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "board/attacks.h"
#include "board/position.h"
#include "board/zobrist.h"
#include "book/book.h"
#include "frontend/output.h"

namespace {

constexpr int Runs = 21;

double Milliseconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

}  // namespace

int main() {
    if (chdir("data") != 0 || access("book.txt", R_OK) != 0) {
        printf("book bench: run from the repository root, where data/book.txt is\n");
        return 1;
    }
    InitAttackTables();
    InitZobrist();
    // LoadBook reports through standard output; keep those lines out of the figures.
    fflush(stdout);
    int savedOut = dup(1);
    int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, 1);
    std::vector<double> loads;
    for (int run = 0; run < Runs; ++run) {
        auto start = std::chrono::steady_clock::now();
        LoadBook({}, consoleSink);
        loads.push_back(Milliseconds(start));
    }
    fflush(stdout);
    dup2(savedOut, 1);
    close(devNull);
    close(savedOut);
    std::sort(loads.begin(), loads.end());

    Position start;
    SetStartPosition(start);
    std::string text;
    constexpr int Probes = 2000;
    auto probeStart = std::chrono::steady_clock::now();
    for (int i = 0; i < Probes; ++i) ProbeBook(start, text);
    double probeMs = Milliseconds(probeStart) / Probes;

    printf("book load data/book.txt: %d nodes, median %.2f ms (min %.2f, max %.2f, %d runs)\n",
           int(book.entries.size()), loads[Runs / 2], loads.front(), loads.back(), Runs);
    printf("book probe start position: %.1f us (%s)\n", probeMs * 1000, text.c_str());
    return 0;
}
