// The limits of a move: the time budget of a clock game from the clock settings and what is
// left on the clock, and fixed depth, time and node limits.
#pragma once

#include <cstdint>

#include "board/position.h"
#include "frontend/session.h"
#include "search/searchrequest.h"

// Shortest hard and soft limits of a clock game, so that a nearly empty clock still gets
// a quick answer instead of a search without a time limit.
constexpr int32_t MinimumBudgetMs = 1;
// A move gets at most one MaxClockShare-th of the clock beyond the increment, after the
// overheads of the next ReservedOverheads moves are set aside.
constexpr int32_t MaxClockShare = 10;
constexpr int32_t ReservedOverheads = 10;

// The hard limit comes before the soft one; no ceiling.
SearchLimits MoveLimits(int32_t timeBudget, int32_t depthLimit, uint64_t nodeLimit, int32_t hardMs,
                        int32_t softMs);
// The limits of a clock game's move with remainingMs left on the engine's clock and
// movesToGo moves to make before the next control (0: none, the clock must last the game).
SearchLimits ClockLimits(const ClockSettings& clock, int32_t remainingMs, int32_t movesToGo);
// The moves the side to move in game has to make up to the next control of the "level"
// session (0: no control).
int32_t MovesToNextControl(const ClockSettings& clock, const Position& game);
