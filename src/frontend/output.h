// Text output with log echo and terminal highlighting. Every thread may print: a thread's
// text goes out a whole line at a time, so that the answers of the command loop never cut
// into a line the search is printing.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "board/numbers.h"
#include "board/textsink.h"

// Every line read and written also goes to the file from now on (nullptr: to no log).
void LogTo(FILE* file);
// At a terminal bold text marks the engine's moves and White's pieces; not in a pipe.
void HighlightAtTerminal(bool on);

// printf-style; writes to standard output and, when logging, to the log (flushed), once
// the calling thread's line is complete. A write to standard output that fails ends the
// program.
void Output(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A message for the user, printf-style: under UCI an "info string" line, which interfaces
// show.
void Notice(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The word at text (up to a space or the end) for a message, cut short when it is long.
std::string QuotedWord(const char* text);
// A set-up the FEN reader refused, for the reason given: xboard hears its protocol's
// "tellusererror Illegal position", UCI an info string with the reason, the console the
// reason.
void ReportRefusedSetUp(const char* reason);
// Bold on or off at a terminal; never logged.
void Highlight(bool on);
// Output and Highlight, for the code below the front end.
extern const TextSink consoleSink;
// Writes the calling thread's unfinished line, such as the console prompt.
void FlushOutput();
// Appends a line the engine has read to the log, between whole lines of output.
void LogInput(const char* text, size_t length);
// Ends the program once the output is out.
[[noreturn]] void EndProgram();
