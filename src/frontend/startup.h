// The program's identity and the start-up sequence that ends in the command loop.
#pragma once

extern const char* const EngineName;
extern const char* const ReleaseDate;

// A new table of that size, with the size line (and a line when memory ran short).
void SetHashSize(double megabytes);
// The bench alone, without the start-up texts: for "talun bench".
int RunBenchAndExit();
// Reads the settings, opens the log, prepares every table and the game position, then runs
// the command loop.
[[noreturn]] void StartEngine();
