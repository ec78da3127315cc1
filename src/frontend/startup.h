// The start-up sequence that ends in the command loop.
#pragma once

// The bench alone, without the start-up texts: for "talun bench".
int RunBenchAndExit();
// Reads the settings, opens the log, prepares every table and the game position, then runs
// the command loop.
[[noreturn]] void StartEngine();
