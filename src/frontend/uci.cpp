#include "frontend/uci.h"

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
#include "frontend/words.h"
#include "search/searchstate.h"
#include "search/strength.h"
#include "search/tt.h"

bool goInfinite = false;

namespace {

constexpr int NoKnpsGiven = 9999;
constexpr size_t FenOffset = 13;  // "position fen " precedes the FEN text
constexpr int PollSleepMs = 5;

// Plays the move texts of line from word index first on, up to the first one that names no
// move of the game position or cannot be played (illegal, or the move history is full).
void PlayMoves(const char* line, int first) {
    for (int i = first;; ++i) {
        std::string text = WordAt(line, i);
        if (text.empty()) return;
        Move m = ParseMove(text.c_str(), gamePosition);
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
    protocolMode = Uci;
    Output("id name %s\n", EngineName);
    Output("id author Tovin Arrasek\n");
    Output("option name Hash type spin default 1 min 1 max 1024\n");
    Output("option name MultiPV type spin default 1 min 1 max %d\n", UciMaxMultiPv);
    Output("option name UCI_LimitStrength type check default false\n");
    Output("option name UCI_Elo type spin default 2100 min 1200 max 2400\n");
    Output("option name LimitKNPS type spin default 9999 min 1 max 9999\n");
    Output("uciok\n");
}

void IsReadyCommand(const char*) {
    Output("readyok\n");
}

void SetOptionCommand(const char* line) {
    std::string name = WordAt(line, 2);
    std::string value = WordAt(line, 4);
    if (name.empty() || value.empty()) return;
    const char* text = value.c_str();
    if (name == "MultiPV") {
        multiPV = ReadInt(text);
    } else if (name == "Hash") {
        ResizeHash(ReadFloat(text));
    } else if (name == "UCI_LimitStrength") {
        limitStrength = value != "false" && value != "0";
    } else if (name == "UCI_Elo") {
        SetStrengthFromElo(ReadInt(text));
    } else if (name == "LimitKNPS") {
        int32_t knps = ReadInt(text);
        if (knps != NoKnpsGiven) {
            npsLimit = TruncateToInt32(double(knps) * 1000.0);
            limitStrength = true;
        }
    }
}

void PositionCommand(const char* line) {
    std::string kind = WordAt(line, 1);
    if (kind == "startpos") {
        SetStartPosition(gamePosition);
        PlayMoves(line, 3);
    } else if (kind == "fen") {
        SetPositionFromFen(line);
    }
}

void ReadGoParameters(const char* line) {
    goInfinite = false;
    bool whiteToMove = gamePosition.sideToMove == White;
    for (int i = 1;; ++i) {
        std::string word = WordAt(line, i);
        if (word.empty()) return;
        if (word == "infinite") {
            SetLimits(0, 0, 0, 0, 0);
            goInfinite = true;
            return;
        }
        bool takesValue = word == "nodes" || word == "movetime" ||
                          (whiteToMove && (word == "wtime" || word == "winc")) ||
                          (!whiteToMove && (word == "btime" || word == "binc"));
        if (!takesValue) continue;
        std::string value = WordAt(line, ++i);
        if (value.empty()) return;
        const char* text = value.c_str();
        if (word == "nodes") {
            SetLimits(0, 0, uint64_t(ReadLong(text)), 0, 0);
        } else if (word == "movetime") {
            int32_t ms = TruncateToInt32(double(ReadLong(text)));
            SetLimits(ms, 0, 0, ms, ms);
        } else if (word == "wtime" || word == "btime") {
            TimeBudget(ReadInt(text));
        } else {
            incrementMs = ReadInt(text);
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
