#include "diagnostics/evalcheck.h"

#include <cstdio>
#include <cstring>

#include "board/position.h"
#include "board/textfile.h"
#include "eval/evaluate.h"
#include "frontend/commandloop.h"
#include "frontend/input.h"
#include "frontend/output.h"
#include "search/searchstate.h"

namespace {

// Copies word number index of line (up to the next space, at most LineBufferSize - 1
// characters) into buffer; false, with an empty buffer, when the line has no such word.
bool CopyWord(const char* line, int index, char* buffer) {
    buffer[0] = '\0';
    const char* word = FindWord(line, index);
    if (!word) return false;
    size_t length = strcspn(word, " ");
    if (length > size_t(LineBufferSize - 1)) length = LineBufferSize - 1;
    memcpy(buffer, word, length);
    buffer[length] = '\0';
    return true;
}

FILE* OpenPositionFile(const char* name) {
    FILE* file = OpenFile(name, "r");
    if (!file) Output("Can't open file: %s\n", name);
    return file;
}

// Reads the next piece of a line (at most LineBufferSize - 1 characters) without its line
// end.
bool ReadPositionLine(FILE* file, char* buffer) {
    if (!fgets(buffer, LineBufferSize, file)) return false;
    StripLineEnd(buffer);
    return true;
}

}  // namespace

void EvalCommand() {
    Output("eval = %d\n", Evaluate(gamePosition, -Infinity, Infinity));
}

void MirrorTestCommand(const char* line) {
    char name[LineBufferSize];
    if (!CopyWord(line, 1, name)) return;
    FILE* file = OpenPositionFile(name);
    if (!file) return;
    const Position saved = gamePosition;
    char text[LineBufferSize];
    while (!StopRequested() && ReadPositionLine(file, text)) {
        Output("%s\n", text);
        SetFromFen(gamePosition, text);
        int e1 = Evaluate(gamePosition, -Infinity, Infinity);
        MirrorPosition(gamePosition);
        int e2 = Evaluate(gamePosition, -Infinity, Infinity);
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
    char name[LineBufferSize];
    CopyWord(line, 1, name);
    FILE* file = OpenPositionFile(name);
    if (!file) return;
    const char* number = FindWord(line, 2);
    int target = number ? ReadInt(number) : 1;
    char text[LineBufferSize];
    int count = 0;
    while (count < target && ReadPositionLine(file, text)) ++count;
    if (target < 1 || count < target) {
        Output("Incorrect line number\n");
        fclose(file);
        return;
    }
    Output("%s\n\n", text);
    SetFromFen(gamePosition, text);
    fclose(file);
}
