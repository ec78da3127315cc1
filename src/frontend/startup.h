// The program's identity and the start-up sequence that ends in the command loop.
#pragma once

#include "frontend/config.h"

extern const char* const EngineName;
extern const char* const ReleaseDate;

// Sets the playing-strength limit from UCI_LimitStrength, UCI_Elo and LimitKNPS.
void ApplyStrengthSettings(const ConfigTable& table);
// A new table of that size, with the size line (and a line when memory ran short).
void SetHashSize(double megabytes);
// The bench alone, without the start-up texts: for "talun bench".
int RunBenchAndExit();
// Reads the settings, opens the log, prepares every table and the game position, then runs
// the command loop.
[[noreturn]] void StartEngine();
