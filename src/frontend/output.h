// Text output with log echo and terminal highlighting.
#pragma once

#include <cstdint>
#include <cstdio>

#include "board/numbers.h"

extern FILE* logFile;
extern bool inputIsPipe;

// printf-style; writes to standard output and, when logging, to the log (flushed).
void Output(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Bold on or off at a terminal; never logged.
void Highlight(bool on);
