#include "frontend/startup.h"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <limits>

#include "board/attacks.h"
#include "board/position.h"
#include "board/zobrist.h"
#include "book/book.h"
#include "diagnostics/bench.h"
#include "eval/evaluate.h"
#include "frontend/commandloop.h"
#include "frontend/config.h"
#include "frontend/input.h"
#include "frontend/output.h"
#include "frontend/play.h"
#include "search/searchhooks.h"
#include "search/strength.h"
#include "search/tt.h"

const char* const EngineName = "Talun 8.0 RV";
const char* const ReleaseDate = "31-Dec-2010";

namespace {

constexpr int32_t NoKnpsGiven = 9999;

// Thousands of nodes per second as nodes per second, held in the int32 range.
int32_t KnpsToNps(int32_t knps) {
    int64_t nps = int64_t(knps) * 1000;
    if (nps > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (nps < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return int32_t(nps);
}

}  // namespace

void ApplyStrengthSettings(const ConfigTable& table) {
    limitStrength = GetConfigInt(table, "UCI_LimitStrength", 0) != 0;
    SetStrengthFromElo(GetConfigInt(table, "UCI_Elo", 2500));
    int32_t knps = GetConfigInt(table, "LimitKNPS", NoKnpsGiven);
    if (knps != NoKnpsGiven) {
        npsLimit = KnpsToNps(knps);
        limitStrength = true;
    }
}

void SetHashSize(double megabytes) {
    HashResize resize = ResizeHash(megabytes);
    if (resize.granted < resize.requested) {
        Output("%snot enough memory for %llu hash entries, using %llu\n",
               protocolMode == Uci ? "info string " : "", (unsigned long long)resize.requested,
               (unsigned long long)resize.granted);
    }
    if (protocolMode != Uci) {
        Output("main hash: %8lld nodes = ", (long long)hashSize);
        Output("%lf MB\n", HashMegabytes());
    }
}

int RunBenchAndExit() {
    InitAttackTables();
    InitZobrist();
    InitEvalTables();
    BenchCommand("bench");
    return 0;
}

void StartEngine() {
    ReadConfigFile(configTable);
    if (GetConfigInt(configTable, "WriteLog", 0) != 0) logFile = fopen("talun.log", "at");
    ApplyStrengthSettings(configTable);
    Highlight(true);
    Output("\n%s (%s)\n\n", EngineName, ReleaseDate);
    Highlight(false);
    InitInput();
    InitAttackTables();
    InitZobrist();
    searchHooks = FrontEndHooks;
    SetHashSize(GetConfigFloat(configTable, "HashMB", 32.0));
    LoadBook();
    randomState = uint32_t(uint64_t(time(nullptr)));
    SetStartPosition(gamePosition);
    InitEvalTables();
    CommandLoop();
}
