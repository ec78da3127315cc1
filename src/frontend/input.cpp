#include "frontend/input.h"

#include <poll.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "board/textfile.h"
#include "frontend/output.h"

void InitInput() {
    if (!isatty(0)) {
        inputIsPipe = true;
        signal(SIGINT, SIG_IGN);
    }
    // A file written beyond the size limit fails and is reported (a book save) instead of
    // ending the engine in the middle of a game.
    signal(SIGXFSZ, SIG_IGN);
    // Unbuffered input keeps waiting lines in the descriptor, where select() can see them.
    setvbuf(stdout, nullptr, _IONBF, 0);
    setvbuf(stdin, nullptr, _IONBF, 0);
}

bool InputAvailable() {
    // A pipe whose reader has gone reports an error on its write end: the engine must not
    // search on for an interface that no longer listens.
    pollfd descriptors[2] = {{0, POLLIN, 0}, {1, 0, 0}};
    if (poll(descriptors, 2, 0) <= 0) return false;
    if (descriptors[1].revents & (POLLERR | POLLHUP)) _exit(1);
    return (descriptors[0].revents & (POLLIN | POLLHUP)) != 0;
}

bool ReadInputLine(char* buffer) {
    int length = 0;
    while (length < LineBufferSize - 1) {
        int c = getchar();
        if (c == EOF) break;
        // A NUL byte would end the line's text early and hide the rest of it.
        buffer[length++] = c == '\0' ? ' ' : char(c);
        if (c == '\n') break;
    }
    buffer[length] = '\0';
    if (length == 0) return false;
    if (logFile) {
        fwrite(buffer, 1, size_t(length), logFile);
        fflush(logFile);
    }
    StripLineEnd(buffer);
    return true;
}

void ReadRestOfLine(std::string& line) {
    size_t start = line.size();
    for (int c; (c = getchar()) != EOF && c != '\n';) line += c == '\0' ? ' ' : char(c);
    if (logFile) {
        fwrite(line.data() + start, 1, line.size() - start, logFile);
        fputc('\n', logFile);
        fflush(logFile);
    }
    line.resize(LengthWithoutLineEnd(line.data(), line.size()));
}
