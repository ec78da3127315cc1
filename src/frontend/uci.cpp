#include "frontend/uci.h"

#include <cstdlib>
#include <cstring>

#include "board/makemove.h"
#include "board/position.h"
#include "board/san.h"
#include "frontend/commandloop.h"
#include "frontend/input.h"
#include "frontend/options.h"
#include "frontend/output.h"
#include "frontend/startup.h"
#include "frontend/timecontrol.h"
#include "search/searchstate.h"
#include "search/strength.h"

bool goInfinite = false;

namespace {

constexpr size_t FenOffset = 13;  // "position fen " precedes the FEN text
constexpr int PollSleepMs = 5;

// True when the word that starts at word (up to a space or the end) is exactly text.
bool WordIs(const char* word, const char* text) {
    size_t length = strcspn(word, " ");
    return length == strlen(text) && strncmp(word, text, length) == 0;
}

// Plays the move texts of line from word index first on, up to the first one that names no
// move of the game position or cannot be played (illegal, or the move history is full).
void PlayMoves(const char* line, int first) {
    for (const char* text = FindWord(line, first); text; text = FindWord(text, 1)) {
        Move m = ParseMove(text, gamePosition);
        if (m == 0 || !MakeMove(gamePosition, m)) return;
    }
}

void SetPositionFromFen(const char* line) {
    SetFromFen(gamePosition, strlen(line) > FenOffset ? line + FenOffset : "");
    const char* moves = strstr(line, "moves");
    if (moves) PlayMoves(moves, 1);
}

}  // namespace

void UciCommand(const char*) {
    // The console prompt printed before this line would otherwise run into "id name".
    if (protocolMode == Console) Output("\n");
    protocolMode = Uci;
    Output("id name %s\n", EngineName);
    Output("id author Tovin Arrasek\n");
    PrintOptions();
    Output("uciok\n");
}

void IsReadyCommand(const char*) {
    Output("readyok\n");
}

void PositionCommand(const char* line) {
    const char* kind = FindWord(line, 1);
    if (!kind) return;
    if (WordIs(kind, "startpos")) {
        SetStartPosition(gamePosition);
        PlayMoves(line, 3);
    } else if (WordIs(kind, "fen")) {
        SetPositionFromFen(line);
    }
}

void ReadGoParameters(const char* line) {
    goInfinite = false;
    bool white = gamePosition.sideToMove == White;
    for (const char* word = FindWord(line, 1); word; word = FindWord(word, 1)) {
        if (WordIs(word, "infinite")) {
            SetLimits(0, 0, 0, 0, 0);
            goInfinite = true;
            return;
        }
        bool nodes = WordIs(word, "nodes"), movetime = WordIs(word, "movetime");
        bool clock = WordIs(word, white ? "wtime" : "btime");
        bool increment = WordIs(word, white ? "winc" : "binc");
        if (!nodes && !movetime && !clock && !increment) continue;
        word = FindWord(word, 1);
        if (!word) return;
        if (nodes) {
            SetLimits(0, 0, uint64_t(ReadLong(word)), 0, 0);
        } else if (movetime) {
            int32_t ms = TruncateToInt32(double(ReadLong(word)));
            SetLimits(ms, 0, 0, ms, ms);
        } else if (clock) {
            TimeBudget(ReadInt(word), 0);
        } else {
            incrementMs = ReadInt(word);
        }
    }
}

bool SearchAwaitsStop() {
    return protocolMode == Uci && goInfinite;
}

void AwaitStopCommand() {
    if (!SearchAwaitsStop()) return;
    char line[LineBufferSize];
    for (;;) {
        if (!InputAvailable()) {
            SleepMs(PollSleepMs);
            continue;
        }
        if (!ReadInputLine(line) || MatchesCommand(line, "quit", 1)) exit(0);
        if (MatchesCommand(line, "isready", 7)) Output("readyok\n");
        if (MatchesCommand(line, "stop", 4)) return;
    }
}
