#include "diagnostics/evalcheck.h"

#include <cstdio>
#include <cstring>

#include "board/position.h"
#include "eval/evaluate.h"
#include "frontend/commandloop.h"
#include "frontend/input.h"
#include "frontend/output.h"

namespace {

constexpr int FullWindow = 50000;
constexpr int MaxWords = 3;

// Splits a copy of line (cut at LineBufferSize - 1 characters) at runs of spaces; words
// beyond the first MaxWords are not kept. Missing words are empty.
struct Words {
    char text[LineBufferSize];
    const char* word[MaxWords];
    int count;
};

void SplitWords(const char* line, Words& words) {
    strncpy(words.text, line, LineBufferSize - 1);
    words.text[LineBufferSize - 1] = '\0';
    words.count = 0;
    for (const char*& w : words.word) w = "";
    char* p = words.text;
    while (words.count < MaxWords) {
        while (*p == ' ') ++p;
        if (*p == '\0') break;
        words.word[words.count++] = p;
        p += strcspn(p, " ");
        if (*p == '\0') break;
        *p++ = '\0';
    }
}

FILE* OpenPositionFile(const char* name) {
    FILE* file = fopen(name, "r");
    if (!file) Output("Can't open file: %s\n", name);
    return file;
}

// Reads the next piece of a line (at most LineBufferSize - 1 characters) and removes its
// last character when that is a newline or a carriage return.
bool ReadPositionLine(FILE* file, char* buffer) {
    if (!fgets(buffer, LineBufferSize, file)) return false;
    size_t length = strlen(buffer);
    if (length > 0 && (buffer[length - 1] == '\n' || buffer[length - 1] == '\r'))
        buffer[length - 1] = '\0';
    return true;
}

}  // namespace

void EvalCommand() {
    Output("eval = %d\n", Evaluate(gamePosition, -FullWindow, FullWindow));
}

void MirrorTestCommand(const char* line) {
    Words words;
    SplitWords(line, words);
    if (words.count < 2) return;
    FILE* file = OpenPositionFile(words.word[1]);
    if (!file) return;
    const Position saved = gamePosition;
    char text[LineBufferSize];
    while (ReadPositionLine(file, text)) {
        Output("%s\n", text);
        SetFromFen(gamePosition, text);
        int e1 = Evaluate(gamePosition, -FullWindow, FullWindow);
        MirrorPosition(gamePosition);
        int e2 = Evaluate(gamePosition, -FullWindow, FullWindow);
        if (e1 != e2) {
            Output("Incorrect evaluation:\n");
            Output("e1 = %d\n", e1);
            Output("e2 = %d\n", e2);
            break;
        }
    }
    fclose(file);
    gamePosition = saved;
    Output("\n");
}

void LoadPositionCommand(const char* line) {
    Words words;
    SplitWords(line, words);
    FILE* file = OpenPositionFile(words.word[1]);
    if (!file) return;
    int target = words.count >= 3 ? ReadInt(words.word[2]) : 1;
    char text[LineBufferSize];
    int number = 0;
    while (number < target && ReadPositionLine(file, text)) ++number;
    if (target < 1 || number < target) {
        Output("Incorrect line number\n");
        fclose(file);
        return;
    }
    Output("%s\n\n", text);
    SetFromFen(gamePosition, text);
    fclose(file);
}
