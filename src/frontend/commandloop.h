// The command loop, its abbreviating command table and the state it owns.
#pragma once

#include <deque>
#include <string>

#include "board/position.h"

enum ProtocolMode : int { Console = 0, Xboard = 1, Uci = 2 };

extern ProtocolMode protocolMode;
extern bool forceMode;
// Lines the loop runs before the next input line (without a prompt or the log).
extern std::deque<std::string> pendingCommands;
extern Position gamePosition;

// True when the line's first word is a prefix of keyword at least minLength letters long.
bool MatchesCommand(const char* line, const char* keyword, int minLength);
// True when the word that starts at word (up to a space or the end) is exactly text.
bool WordIs(const char* word, const char* text);
// Runs one line as the loop does when no job runs: a move of the game position, else a
// command. A command may start a job (job.h) and return while it runs.
void ExecuteLine(const char* line);
// Ends the program once the output is out.
[[noreturn]] void EndProgram();
// Reads and serves every line of input: a line runs at once when no job runs, else it goes
// through the rules of the job's kind or waits for the job to end.
[[noreturn]] void CommandLoop();
