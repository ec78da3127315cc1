// Clock and limit commands: the time budget of a clock game and the fixed depth, time and
// node limits, and the commands that start a search.
#pragma once

#include <cstdint>

#include "search/searchrequest.h"

extern int32_t incrementMs;
// Clock time kept back for every move: what the pipe and the interface take between the
// engine's move and the stop of its clock.
constexpr int32_t DefaultMoveOverheadMs = 40;
extern int32_t moveOverheadMs;

// Shortest hard and soft limits of a clock game, so that a nearly empty clock still gets
// a quick answer instead of a search without a time limit.
constexpr int32_t MinimumBudgetMs = 1;
// A move gets at most one MaxClockShare-th of the clock beyond the increment, after the
// overheads of the next ReservedOverheads moves are set aside.
constexpr int32_t MaxClockShare = 10;
constexpr int32_t ReservedOverheads = 10;

// Moves per session of the xboard "level" command; 0 when the clock has no moves to a
// control (sudden death, or "level 0 ...").
extern int32_t movesPerSession;

// The limits of the engine's next move, as the clock and limit commands leave them.
extern SearchLimits moveLimits;
// The hard limit comes before the soft one; no ceiling.
void SetMoveLimits(int32_t timeBudget, int32_t depthLimit, uint64_t nodeLimit, int32_t hardMs,
                   int32_t softMs);

// Sets the limits for a clock game with remainingMs left on the engine's clock and
// movesToGo moves to make before the next control (0: none, the clock must last the game).
void TimeBudget(int32_t remainingMs, int32_t movesToGo);
// The moves the side to move has to make up to the next control of the "level" session.
int32_t MovesToNextControl();

void TimeCommand(const char* line);
void LimitCommand(const char* line);
// "level MPS BASE INC": moves per session, the base as minutes or minutes:seconds, and the
// increment in seconds (fractions allowed).
void LevelCommand(const char* line);
// "sd N": a depth limit beside whatever time or node limit is in force.
void SdCommand(const char* line);
// xboard's "new" removes the depth limit of "sd".
void ClearDepthLimit();
void StCommand(const char* line);
void SnCommand(const char* line);
void GoCommand(const char* line);
void AnalyzeCommand(const char* line);
