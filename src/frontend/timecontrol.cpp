#include "frontend/timecontrol.h"

#include <algorithm>

#include "frontend/commandloop.h"
#include "frontend/output.h"
#include "frontend/play.h"
#include "frontend/uci.h"
#include "search/searchstate.h"

int32_t incrementMs = 0;

namespace {

int32_t Saturate(int64_t value) {
    return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

void TimeBudget(int32_t remainingMs) {
    int64_t quota = remainingMs / 20;
    int64_t budget = quota + incrementMs;
    // The increment is spent only while the clock, less a second, can pay for it.
    if (budget > int64_t(remainingMs) - 1000) budget = quota;
    int64_t hard = std::max<int64_t>(budget, MinimumBudgetMs);
    int64_t soft = std::max<int64_t>(budget / 2, MinimumBudgetMs);
    SetLimits(remainingMs, 0, 0, Saturate(hard), Saturate(soft));
}

void TimeCommand(const char* line) {
    const char* centiseconds = FindWord(line, 1);
    if (!centiseconds) return;
    TimeBudget(Saturate(int64_t(ReadInt(centiseconds)) * 10));
}

void LimitCommand(const char* line) {
    const char* seconds = FindWord(line, 3);
    if (!seconds) return;
    incrementMs = Saturate(int64_t(ReadInt(seconds)) * 1000);
}

void SdCommand(const char* line) {
    const char* depth = FindWord(line, 1);
    if (!depth) return;
    SetLimits(0, ReadInt(depth), 0, 0, 0);
}

void StCommand(const char* line) {
    const char* seconds = FindWord(line, 1);
    if (!seconds) return;
    int32_t ms = TruncateToInt32(ReadFloat(seconds) * 1000.0);
    SetLimits(ms, 0, 0, ms, ms);
}

void SnCommand(const char* line) {
    const char* nodes = FindWord(line, 1);
    if (!nodes) return;
    SetLimits(0, 0, uint64_t(ReadLong(nodes)), 0, 0);
}

void GoCommand(const char* line) {
    ReadGoParameters(line);
    forceMode = false;
    Think(gamePosition);
}

void AnalyzeCommand(const char*) {
    Analyze(gamePosition);
}
