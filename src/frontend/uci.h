// The UCI commands: identification and options, positions with moves, and the parameters
// of "go".
#pragma once

// True while the current "go" asked for an infinite search: under UCI its move may only be
// announced after the interface has sent "stop".
extern bool goInfinite;

// Each receives the whole command line.
void UciCommand(const char* line);
void IsReadyCommand(const char* line);
void PositionCommand(const char* line);
// Sets the search limits from the UCI words of a "go" line (an xboard "go" has none).
void ReadGoParameters(const char* line);
// True when the search may not announce its move before "stop": an infinite search in UCI
// mode.
bool SearchAwaitsStop();
// Waits, polling the input, until "stop" arrives; answers "isready" and ends the program on
// "quit". Does nothing unless SearchAwaitsStop().
void AwaitStopCommand();
