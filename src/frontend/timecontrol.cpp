#include "frontend/timecontrol.h"

#include <algorithm>

#include "board/numbers.h"

SearchLimits MoveLimits(int32_t timeBudget, int32_t depthLimit, uint64_t nodeLimit, int32_t hardMs,
                        int32_t softMs) {
    return {timeBudget, depthLimit, nodeLimit, softMs, hardMs, 0};
}

SearchLimits ClockLimits(const ClockSettings& clock, int32_t remainingMs, int32_t movesToGo) {
    // With moves to go the clock is shared among them and two more, so that it reaches the
    // control with a reserve; without, each move takes a twentieth of what is left.
    int64_t quota = movesToGo > 0 ? remainingMs / (int64_t(movesToGo) + 2) : remainingMs / 20;
    int64_t increment = clock.incrementMs;
    // The increment is spent only while the clock, less a second, can pay for it.
    if (quota + increment > int64_t(remainingMs) - 1000) increment = 0;
    // Every move to come costs its overhead in transmission, whatever its budget: the
    // overheads of the next moves (ReservedOverheads of them at most) are kept back. No move,
    // time added after failed iterations included, takes more than the increment and
    // MaxClockShare of what is left; nor, when fewer moves are to go, more than an even share
    // among them and one more.
    int64_t overhead = clock.moveOverheadMs;
    int64_t reserved =
        overhead * (movesToGo > 0 ? std::min(movesToGo, ReservedOverheads) : ReservedOverheads);
    int64_t usable = std::max<int64_t>(int64_t(remainingMs) - reserved, 0);
    int64_t parts =
        movesToGo > 0 ? std::min<int64_t>(int64_t(movesToGo) + 1, MaxClockShare) : MaxClockShare;
    int64_t ceiling = std::min(usable / parts + increment, int64_t(remainingMs) - overhead);
    int64_t budget = std::min(quota + increment, ceiling);
    int64_t hard = std::max<int64_t>(budget, MinimumBudgetMs);
    int64_t soft = std::max<int64_t>(budget / 2, MinimumBudgetMs);
    SearchLimits limits =
        MoveLimits(remainingMs, 0, 0, SaturateToInt32(hard), SaturateToInt32(soft));
    limits.ceilingMs = SaturateToInt32(std::max(ceiling, hard));
    return limits;
}

int32_t MovesToNextControl(const ClockSettings& clock, const Position& game) {
    if (clock.movesPerSession <= 0) return 0;
    // ply / 2 is the number of moves the side to move has made.
    return clock.movesPerSession - (game.ply / 2) % clock.movesPerSession;
}
