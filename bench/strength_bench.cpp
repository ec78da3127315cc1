// Search speed under the strength limit: nodes per second of a fixed-time search at several
// target speeds (median of several runs), next to the unlimited speed.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "board/attacks.h"
#include "board/position.h"
#include "board/zobrist.h"
#include "eval/evaluate.h"
#include "frontend/job.h"
#include "frontend/options.h"
#include "frontend/play.h"
#include "frontend/session.h"
#include "frontend/timecontrol.h"
#include "search/searchstate.h"
#include "search/searchthread.h"
#include "search/strength.h"
#include "search/tt.h"

namespace {

constexpr int Runs = 3;
constexpr int32_t MoveTimeMs = 3000;
const char* const Fen = "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10";

struct SpeedCase {
    const char* name;
    bool limited;
    int32_t nps;  // 0: from the rating
    int elo;
};

// Nodes per second of one search of MoveTimeMs, its output sent to /dev/null.
double SearchSpeed() {
    SetFromFen(session.game, Fen);
    session.nextMove = MoveLimits(MoveTimeMs, 0, 0, MoveTimeMs, MoveTimeMs);
    fflush(stdout);
    int saved = dup(1);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    StartThinking();
    AwaitJobEnd();
    fflush(stdout);
    dup2(saved, 1);
    close(null);
    close(saved);
    return double(MainSearchThread().nodes) * 1000.0 / std::max(ElapsedMs(), 1);
}

}  // namespace

int main() {
    InitAttackTables();
    InitZobrist();
    session.protocol = Uci;  // no table size line
    ResizeHash(32);
    InitEvalTables();
    const SpeedCase cases[] = {
        {"LimitKNPS 50", true, Infinity, 0},
        {"UCI_Elo 1700", true, 0, 1700},
        {"UCI_Elo 2100", true, 0, 2100},
        {"unlimited", false, 0, 0},
    };
    for (const SpeedCase& c : cases) {
        session.settings.strength = {c.limited, c.nps != 0 ? c.nps : NpsForElo(c.elo)};
        std::vector<double> rates;
        for (int run = 0; run < Runs; ++run) rates.push_back(SearchSpeed());
        std::sort(rates.begin(), rates.end());
        printf(
            "%-13s target %8d nps: median %9.0f nps (min %.0f, max %.0f, %d searches of %d ms)\n",
            c.name, c.limited ? session.settings.strength.nps : 0, rates[Runs / 2], rates.front(),
            rates.back(), Runs, MoveTimeMs);
    }
    return 0;
}
