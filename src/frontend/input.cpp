#include "frontend/input.h"

#include <sys/select.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "frontend/output.h"

void InitInput() {
    if (!isatty(0)) {
        inputIsPipe = true;
        signal(SIGINT, SIG_IGN);
    }
    // Unbuffered input keeps waiting lines in the descriptor, where select() can see them.
    setvbuf(stdout, nullptr, _IONBF, 0);
    setvbuf(stdin, nullptr, _IONBF, 0);
}

bool InputAvailable() {
    fd_set readSet, exceptSet;
    FD_ZERO(&readSet);
    FD_ZERO(&exceptSet);
    FD_SET(0, &readSet);
    FD_SET(1, &exceptSet);
    timeval timeout = {0, 0};
    if (select(2, &readSet, nullptr, &exceptSet, &timeout) <= 0) return false;
    if (FD_ISSET(0, &readSet)) return true;
    if (FD_ISSET(1, &exceptSet)) exit(1);
    return false;
}

bool ReadInputLine(char* buffer) {
    int length = 0;
    while (length < LineBufferSize - 1) {
        int c = getchar();
        if (c == EOF) break;
        buffer[length++] = char(c);
        if (c == '\n') break;
    }
    buffer[length] = '\0';
    if (length == 0) return false;
    if (logFile) {
        fwrite(buffer, 1, size_t(length), logFile);
        fflush(logFile);
    }
    if (buffer[length - 1] == '\n') buffer[length - 1] = '\0';
    return true;
}

void ReadRestOfLine(std::string& line) {
    size_t start = line.size();
    for (int c; (c = getchar()) != EOF && c != '\n';) line += char(c);
    if (logFile) {
        fwrite(line.data() + start, 1, line.size() - start, logFile);
        fputc('\n', logFile);
        fflush(logFile);
    }
}
