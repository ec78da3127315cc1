// Standard input preparation, the non-blocking readiness test and the line reader.
#pragma once

#include <string>

constexpr int LineBufferSize = 4096;
// How long a loop that only waits for input sleeps between its polls.
constexpr int PollSleepMs = 5;

// Notes whether standard input is a pipe (no highlighting, no SIGINT) and unbuffers both
// streams; before anything is printed.
void InitInput();
// True when a line (or the end of input) is waiting; exits with code 1 when standard output
// reports an error or a hang-up (its reader has gone).
bool InputAvailable();
// Reads one line of at most 4095 characters into buffer (LineBufferSize) and strips its
// line end; a NUL byte is read as a space. Returns false at the end of input.
bool ReadInputLine(char* buffer);
// Appends the rest of a line that ReadInputLine cut at its buffer's size, up to and without
// its newline.
void ReadRestOfLine(std::string& line);
