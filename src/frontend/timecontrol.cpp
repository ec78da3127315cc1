#include "frontend/timecontrol.h"

#include <algorithm>
#include <cstring>

#include "board/textfile.h"
#include "frontend/commandloop.h"
#include "frontend/output.h"
#include "frontend/play.h"
#include "frontend/uci.h"

int32_t incrementMs = 0;
int32_t movesPerSession = 0;
int32_t moveOverheadMs = DefaultMoveOverheadMs;
SearchLimits moveLimits = {0, 0, 0, 2000, 2000, 0};

void SetMoveLimits(int32_t timeBudget, int32_t depthLimit, uint64_t nodeLimit, int32_t hardMs,
                   int32_t softMs) {
    moveLimits = {timeBudget, depthLimit, nodeLimit, softMs, hardMs, 0};
}

namespace {
// xboard's limits combine: the depth of "sd" holds under every time limit until "new" removes
// it, and under "st" the clock that "time" reports is the move's own, which only shortens the
// fixed time (0: no fixed time per move).
int32_t fixedDepth = 0;
int32_t fixedMoveMs = 0;
}  // namespace

void TimeBudget(int32_t remainingMs, int32_t movesToGo) {
    // With moves to go the clock is shared among them and two more, so that it reaches the
    // control with a reserve; without, each move takes a twentieth of what is left.
    int64_t quota = movesToGo > 0 ? remainingMs / (int64_t(movesToGo) + 2) : remainingMs / 20;
    int64_t increment = incrementMs;
    // The increment is spent only while the clock, less a second, can pay for it.
    if (quota + increment > int64_t(remainingMs) - 1000) increment = 0;
    // Every move to come costs its overhead in transmission, whatever its budget: the
    // overheads of the next moves (ReservedOverheads of them at most) are kept back. No move,
    // time added after failed iterations included, takes more than the increment and
    // MaxClockShare of what is left; nor, when fewer moves are to go, more than an even share
    // among them and one more.
    int64_t reserved = int64_t(moveOverheadMs) *
                       (movesToGo > 0 ? std::min(movesToGo, ReservedOverheads) : ReservedOverheads);
    int64_t usable = std::max<int64_t>(int64_t(remainingMs) - reserved, 0);
    int64_t parts =
        movesToGo > 0 ? std::min<int64_t>(int64_t(movesToGo) + 1, MaxClockShare) : MaxClockShare;
    int64_t ceiling = std::min(usable / parts + increment, int64_t(remainingMs) - moveOverheadMs);
    int64_t budget = std::min(quota + increment, ceiling);
    int64_t hard = std::max<int64_t>(budget, MinimumBudgetMs);
    int64_t soft = std::max<int64_t>(budget / 2, MinimumBudgetMs);
    SetMoveLimits(remainingMs, 0, 0, SaturateToInt32(hard), SaturateToInt32(soft));
    moveLimits.ceilingMs = SaturateToInt32(std::max(ceiling, hard));
}

void TimeCommand(const char* line) {
    const char* centiseconds = FindWord(line, 1);
    if (!centiseconds) return;
    int32_t clockMs = SaturateToInt32(int64_t(ReadInt(centiseconds)) * 10);
    if (fixedMoveMs > 0) {
        int32_t ms = std::clamp(clockMs - moveOverheadMs, MinimumBudgetMs, fixedMoveMs);
        SetMoveLimits(ms, fixedDepth, 0, ms, ms);
        return;
    }
    TimeBudget(clockMs, MovesToNextControl());
    moveLimits.depthLimit = fixedDepth;
}

int32_t MovesToNextControl() {
    if (movesPerSession <= 0) return 0;
    // ply / 2 is the number of moves the side to move has made.
    return movesPerSession - (gamePosition.ply / 2) % movesPerSession;
}

void LevelCommand(const char* line) {
    const char* moves = FindWord(line, 1);
    const char* base = FindWord(line, 2);
    const char* increment = FindWord(line, 3);
    if (!moves || !base || !increment) return;
    movesPerSession = std::max(ReadInt(moves), 0);
    fixedMoveMs = 0;
    incrementMs = std::max(TruncateToInt32(ReadFloat(increment) * 1000.0), 0);
    int64_t baseMs = int64_t(ReadInt(base)) * 60000;
    const char* colon = strchr(base, ':');
    if (colon && colon < increment) baseMs += int64_t(ReadInt(colon + 1)) * 1000;
    // Until the first "time" the whole base is on the clock.
    if (baseMs > 0) {
        TimeBudget(SaturateToInt32(baseMs), MovesToNextControl());
        moveLimits.depthLimit = fixedDepth;
    }
}

void LimitCommand(const char* line) {
    const char* seconds = FindWord(line, 3);
    if (!seconds) return;
    incrementMs = SaturateToInt32(std::max<int64_t>(ReadInt(seconds), 0) * 1000);
}

void SdCommand(const char* line) {
    const char* depth = FindWord(line, 1);
    if (!depth) return;
    fixedDepth = std::max(ReadInt(depth), 0);
    moveLimits.depthLimit = fixedDepth;
}

void ClearDepthLimit() {
    fixedDepth = 0;
    moveLimits.depthLimit = 0;
}

void StCommand(const char* line) {
    const char* seconds = FindWord(line, 1);
    if (!seconds) return;
    // 0 sets no limit, as for sd and sn; less than that is the least there is.
    double ms = ReadFloat(seconds) * 1000.0;
    int32_t held = ms < 0 ? 1 : TruncateToInt32(ms);
    fixedMoveMs = held;
    SetMoveLimits(held, fixedDepth, 0, held, held);
}

void SnCommand(const char* line) {
    const char* nodes = FindWord(line, 1);
    if (!nodes) return;
    fixedMoveMs = 0;
    int64_t count = ReadLong(nodes);
    SetMoveLimits(0, fixedDepth, count < 0 ? 1 : uint64_t(count), 0, 0);
}

void GoCommand(const char* line) {
    ReadGoParameters(line);
    forceMode = false;
    StartThinking();
}

void AnalyzeCommand(const char*) {
    StartAnalysis();
}
