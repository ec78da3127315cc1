// The command loop and its abbreviating command table.
#pragma once

// Runs one line as the loop does when no job runs: a move of the game position, else a
// command. A command may start a job (job.h) and return while it runs.
void ExecuteLine(const char* line);
// Reads and serves every line of input: a line runs at once when no job runs, else it goes
// through the rules of the job's kind or waits for the job to end.
[[noreturn]] void CommandLoop();
