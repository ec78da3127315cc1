#include "frontend/input.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/textfile.h"
#include "frontend/output.h"
#include "frontend/words.h"

namespace {

constexpr size_t BlockSize = 65536;

std::deque<InputLine> waiting;
InputLine partial;  // the line being read, up to its newline
bool ended = false;
bool fromPipe = false;

// A line ends at its newline, without the carriage returns before it that interfaces of other
// systems send.
void EndLine(bool newline) {
    std::string& text = partial.text;
    text.resize(LengthWithoutLineEnd(text.data(), text.size()));
    partial.newline = newline;
    waiting.push_back(std::move(partial));
    partial = InputLine();
}

void Cut(const char* data, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        if (data[i] == '\n') {
            EndLine(true);
            continue;
        }
        // A tab separates words as a space does, and a NUL byte would end the line's text
        // early and hide the rest of it. Whitespace before the first word is no part of it.
        char c = data[i] == '\0' || data[i] == '\t' ? ' ' : data[i];
        if (c == ' ' && partial.text.empty()) continue;
        partial.text += c;
        if (partial.text.size() == size_t(LineBufferSize - 1) &&
            !MatchesCommand(partial.text.c_str(), "position", 8)) {
            EndLine(false);
        }
    }
}

void ReadBlock() {
    static char block[BlockSize];
    ssize_t length = read(0, block, sizeof block);
    if (length < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (length <= 0) {
        ended = true;
        if (!partial.text.empty()) EndLine(false);
        return;
    }
    Cut(block, size_t(length));
}

}  // namespace

void InitInput() {
    if (!isatty(0)) {
        fromPipe = true;
        HighlightAtTerminal(false);
        signal(SIGINT, SIG_IGN);
    }
    // A file written beyond the size limit fails and is reported (a book save) instead of
    // ending the engine in the middle of a game.
    signal(SIGXFSZ, SIG_IGN);
    setvbuf(stdout, nullptr, _IONBF, 0);
}

void WaitForInput(int wakeFd) {
    if (ended && wakeFd < 0) return;
    // An error, hang-up or exceptional condition on standard output means the interface is
    // gone: the engine must not search on for nobody. A closed standard output is left alone.
    static bool watchOutput = true;
    pollfd fds[3] = {
        {ended ? -1 : 0, POLLIN, 0}, {watchOutput ? 1 : -1, POLLPRI, 0}, {wakeFd, POLLIN, 0}};
    if (poll(fds, 3, -1) <= 0) return;
    if (fds[1].revents & (POLLPRI | POLLERR | POLLHUP)) _exit(1);
    if (fds[1].revents & POLLNVAL) watchOutput = false;
    if (fds[0].revents) ReadBlock();
}

bool InputIsPipe() {
    return fromPipe;
}

bool InputLineWaiting() {
    return !waiting.empty();
}

InputLine TakeInputLine() {
    InputLine line = std::move(waiting.front());
    waiting.pop_front();
    if (!line.logged) {
        if (line.newline) line.text += '\n';
        LogInput(line.text.data(), line.text.size());
        if (line.newline) line.text.pop_back();
        line.logged = true;
    }
    return line;
}

void PutBackInputLines(std::deque<InputLine>& lines) {
    waiting.insert(waiting.begin(), lines.begin(), lines.end());
    lines.clear();
}

bool InputEnded() {
    return ended;
}
