#include "frontend/output.h"

#include <unistd.h>

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "frontend/session.h"

namespace {

FILE* logFile = nullptr;
bool highlighting = true;

std::mutex outputLock;

// What a thread has printed since its last complete line: for standard output, and for the
// log, which leaves out the highlight codes.
struct PendingText {
    std::string screen, log;
};
thread_local PendingText pending;

void Write(FILE* file, std::string& text, size_t length) {
    if (length == 0) return;
    // Nobody reads a standard output that fails: the engine ends rather than search on.
    if (fwrite(text.data(), 1, length, file) != length && file == stdout) _exit(1);
    if (file == logFile) fflush(file);
    text.erase(0, length);
}

// A line ends at a newline, or at a carriage return, after which a progress line is written
// again in its place.
constexpr const char* LineEnds = "\n\r";

// Writes everything up to the last line end of the log text, and the screen text with it.
void WriteCompleteLines(bool all) {
    size_t logEnd = all ? pending.log.size() : pending.log.find_last_of(LineEnds) + 1;
    size_t screenEnd = all ? pending.screen.size() : pending.screen.find_last_of(LineEnds) + 1;
    if (logEnd == 0 && screenEnd == 0) return;
    std::lock_guard<std::mutex> guard(outputLock);
    Write(stdout, pending.screen, screenEnd);
    if (logFile) Write(logFile, pending.log, logEnd);
}

}  // namespace

void Output(const char* format, ...) {
    std::string& screen = pending.screen;
    size_t start = screen.size();
    va_list args;
    va_start(args, format);
    AppendFormatted(screen, format, args);
    va_end(args);
    if (logFile) pending.log.append(screen, start, std::string::npos);
    if (screen.find_first_of(LineEnds, start) != std::string::npos) WriteCompleteLines(false);
}

void Notice(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    Output("%s%s", session.protocol == Uci ? "info string " : "", text);
}

void ReportRefusedSetUp(const char* reason) {
    if (session.protocol == Xboard) {
        Output("tellusererror Illegal position\n");
    } else {
        Notice("Illegal position: %s\n", reason);
    }
}

std::string QuotedWord(const char* text) {
    constexpr size_t Longest = 40;
    size_t length = strcspn(text, " ");
    return length <= Longest ? std::string(text, length) : std::string(text, Longest) + "...";
}

void LogTo(FILE* file) {
    logFile = file;
}

void HighlightAtTerminal(bool on) {
    highlighting = on;
}

void Highlight(bool on) {
    if (highlighting) pending.screen += on ? "\033[1m" : "\033[m";
}

const TextSink consoleSink = {[](const char* text) { Output("%s", text); }, Highlight};

void FlushOutput() {
    WriteCompleteLines(true);
}

void LogInput(const char* text, size_t length) {
    if (!logFile) return;
    std::lock_guard<std::mutex> guard(outputLock);
    fwrite(text, 1, length, logFile);
    fflush(logFile);
}

void EndProgram() {
    FlushOutput();
    exit(0);
}
