/*
 * Opens files and splits text into lines and words, with line ends removed by the one rule in
 * LengthWithoutLineEnd.
 */
#include "board/textfile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

FILE* OpenFile(const char* path, const char* mode) {
    FILE* file = fopen(path, mode);
    if (!file) return nullptr;
    struct stat status;
    if (fstat(fileno(file), &status) == 0 && S_ISDIR(status.st_mode)) {
        fclose(file);
        // Set after fclose, which may change errno itself.
        errno = EISDIR;
        return nullptr;
    }
    return file;
}

size_t LengthWithoutLineEnd(const char* text, size_t length) {
    if (length > 0 && text[length - 1] == '\n') --length;
    while (length > 0 && text[length - 1] == '\r') --length;
    return length;
}

void StripLineEnd(char* text) {
    text[LengthWithoutLineEnd(text, strlen(text))] = '\0';
}

bool ReadTextLine(FILE* file, std::string& line) {
    line.clear();
    int c;
    while ((c = getc(file)) != EOF) {
        if (c == '\n') break;
        line += c == '\0' ? ' ' : char(c);
    }
    // A last line without a newline is still returned; an empty line leaves c at the newline and
    // so is not taken for the end.
    if (c == EOF && line.empty()) return false;
    line.resize(LengthWithoutLineEnd(line.data(), line.size()));
    return true;
}

const char* FindWord(const char* line, int index) {
    for (int i = 0; i < index; ++i) {
        line = strchr(line, ' ');
        if (!line) return nullptr;
        while (*line == ' ') ++line;
        // Trailing spaces start no word.
        if (*line == '\0') return nullptr;
    }
    return line;
}
