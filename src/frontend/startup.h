// The program's identity and the start-up sequence that ends in the command loop.
#pragma once

extern const char* const EngineName;
extern const char* const ReleaseDate;

// Reads the settings, opens the log, prepares every table and the game position, then runs
// the command loop.
[[noreturn]] void StartEngine();
