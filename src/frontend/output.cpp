#include "frontend/output.h"

#include <unistd.h>

#include <cstdarg>
#include <cstring>

#include "frontend/commandloop.h"

FILE* logFile = nullptr;
bool inputIsPipe = false;

void Output(const char* format, ...) {
    va_list args;
    va_start(args, format);
    if (logFile) {
        va_list copy;
        va_copy(copy, args);
        vfprintf(logFile, format, copy);
        va_end(copy);
        fflush(logFile);
    }
    int written = vfprintf(stdout, format, args);
    va_end(args);
    // Nobody reads a standard output that fails: the engine ends rather than search on.
    if (written < 0) _exit(1);
}

void Notice(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    Output("%s%s", protocolMode == Uci ? "info string " : "", text);
}

std::string QuotedWord(const char* text) {
    constexpr size_t Longest = 40;
    size_t length = strcspn(text, " ");
    return length <= Longest ? std::string(text, length) : std::string(text, Longest) + "...";
}

void Highlight(bool on) {
    if (!inputIsPipe && printf(on ? "\033[1m" : "\033[m") < 0) _exit(1);
}
