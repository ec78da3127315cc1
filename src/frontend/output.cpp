/*
 * Sends each message to the log first, when one is open, and then to standard output.
 */
#include "frontend/output.h"

#include <cstdarg>

FILE* logFile = nullptr;
bool inputIsPipe = false;

void Output(const char* format, ...) {
    va_list args;
    va_start(args, format);
    if (logFile) {
        va_list copy;
        // Formatting consumes a va_list, so the log pass works on a copy.
        va_copy(copy, args);
        vfprintf(logFile, format, copy);
        va_end(copy);
        fflush(logFile);
    }
    vfprintf(stdout, format, args);
    va_end(args);
}

void Highlight(bool on) {
    if (!inputIsPipe) printf(on ? "\033[1m" : "\033[m");
}
