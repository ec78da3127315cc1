#include "frontend/uci.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "board/makemove.h"
#include "board/position.h"
#include "board/san.h"
#include "frontend/commandloop.h"
#include "frontend/input.h"
#include "frontend/output.h"
#include "frontend/startup.h"
#include "frontend/timecontrol.h"
#include "search/searchstate.h"
#include "search/searchthread.h"
#include "search/strength.h"
#include "search/tt.h"

bool goInfinite = false;
bool goPonder = false;

namespace {

constexpr int NoKnpsGiven = 9999;

// True when the word that starts at word (up to a space or the end) is exactly text.
bool WordIs(const char* word, const char* text) {
    size_t length = strcspn(word, " ");
    return length == strlen(text) && strncmp(word, text, length) == 0;
}

// Plays the move texts of line from word index first on, up to the first one that names no
// legal move of the game position.
void PlayMoves(const char* line, int first) {
    for (const char* text = FindWord(line, first); text; text = FindWord(text, 1)) {
        Move m = ParseMove(text, gamePosition);
        if (m == 0 || !MakeMove(gamePosition, m)) return;
    }
}

// The FEN is the text from the word after "fen" up to the word "moves" or the end, however
// the words are spaced. A text the reader refuses leaves the position and plays no moves.
void SetPositionFromFen(const char* fenWord) {
    const char* start = FindWord(fenWord, 1);
    const char* moves = start;
    while (moves && !WordIs(moves, "moves")) moves = FindWord(moves, 1);
    std::string fen =
        start ? std::string(start, moves ? size_t(moves - start) : strlen(start)) : "";
    if (!SetFromFen(gamePosition, fen.c_str())) return;
    if (moves) PlayMoves(moves, 1);
}

}  // namespace

void UciCommand(const char*) {
    // The console prompt printed before this line would otherwise run into "id name".
    if (protocolMode == Console) Output("\n");
    protocolMode = Uci;
    Output("id name %s\n", EngineName);
    Output("id author Tovin Arrasek\n");
    Output("option name Hash type spin default 1 min 1 max 1024\n");
    Output("option name MultiPV type spin default 1 min 1 max %d\n", RootLineCount);
    Output("option name UCI_LimitStrength type check default false\n");
    Output("option name UCI_Elo type spin default 2100 min 1200 max 2400\n");
    Output("option name LimitKNPS type spin default 9999 min 1 max 9999\n");
    Output("uciok\n");
}

void IsReadyCommand(const char*) {
    Output("readyok\n");
}

void SetMultiPvOption(const char* line) {
    const char* name = FindWord(line, 2);
    const char* value = FindWord(line, 4);
    if (name && value && WordIs(name, "MultiPV")) multiPV = ReadInt(value);
}

void SetOptionCommand(const char* line) {
    const char* name = FindWord(line, 2);
    const char* value = FindWord(line, 4);
    if (!name || !value) return;
    if (WordIs(name, "MultiPV")) {
        SetMultiPvOption(line);
    } else if (WordIs(name, "Hash")) {
        SetHashSize(ReadFloat(value));
    } else if (WordIs(name, "UCI_LimitStrength")) {
        limitStrength = !WordIs(value, "false") && !WordIs(value, "0");
    } else if (WordIs(name, "UCI_Elo")) {
        SetStrengthFromElo(ReadInt(value));
    } else if (WordIs(name, "LimitKNPS")) {
        int32_t knps = ReadInt(value);
        if (knps != NoKnpsGiven) {
            npsLimit = TruncateToInt32(double(knps) * 1000.0);
            limitStrength = true;
        }
    }
}

void PositionCommand(const char* line) {
    const char* kind = FindWord(line, 1);
    if (!kind) return;
    if (WordIs(kind, "startpos")) {
        SetStartPosition(gamePosition);
        PlayMoves(line, 3);
    } else if (WordIs(kind, "fen")) {
        SetPositionFromFen(kind);
    }
}

void ReadGoParameters(const char* line) {
    goInfinite = false;
    goPonder = false;
    mateGoal = 0;
    rootMoveFilter.clear();
    bool white = gamePosition.sideToMove == White;
    for (const char* word = FindWord(line, 1); word; word = FindWord(word, 1)) {
        if (WordIs(word, "ponder")) {
            goPonder = true;
            continue;
        }
        if (WordIs(word, "searchmoves")) {
            // The moves follow up to the next word that is not a legal move.
            for (const char* next = FindWord(word, 1); next; next = FindWord(word, 1)) {
                Move m = ParseMove(next, gamePosition);
                if (m == 0) break;
                rootMoveFilter.push_back(m);
                word = next;
            }
            continue;
        }
        if (WordIs(word, "mate")) {
            const char* moves = FindWord(word, 1);
            if (moves) mateGoal = std::max(ReadInt(moves), 0);
            continue;
        }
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
            TimeBudget(ReadInt(word));
        } else {
            incrementMs = ReadInt(word);
        }
    }
}

bool SearchAwaitsStop() {
    return protocolMode == Uci && (goInfinite || searchState == Pondering);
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
        if (searchState == Pondering && MatchesCommand(line, "ponderhit", 9)) {
            PonderHit();
            if (!goInfinite) return;
        }
    }
}
