#include "frontend/uci.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "board/makemove.h"
#include "board/position.h"
#include "board/san.h"
#include "board/textfile.h"
#include "frontend/commandloop.h"
#include "frontend/options.h"
#include "frontend/output.h"
#include "frontend/startup.h"
#include "frontend/timecontrol.h"
#include "search/searchstate.h"
#include "search/searchthread.h"
#include "search/strength.h"
#include "search/tt.h"

bool goInfinite = false;
bool goPonder = false;
int32_t goMateGoal = 0;
MoveLine goSearchMoves;

namespace {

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
    // The console prompt printed at a terminal would otherwise run into "id name".
    if (protocolMode == Console && !inputIsPipe) Output("\n");
    protocolMode = Uci;
    Output("id name %s\n", EngineName);
    Output("id author Tovin Arrasek\n");
    PrintOptions(OptionForm::Uci);
    Output("uciok\n");
}

void IsReadyCommand(const char*) {
    // A search beside the thread that faults in a new table's pages crawls (a few thousand
    // nodes a second): ready means ready to search at full speed.
    AwaitHashPages();
    Output("readyok\n");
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
    goMateGoal = 0;
    goSearchMoves.clear();
    bool white = gamePosition.sideToMove == White;
    // Of nodes, movetime and the clock the last one given sets the limits. The clock's budget
    // is worked out once the whole line is read, since its increment and moves to go follow.
    enum class Limit { None, Nodes, MoveTime, Clock } limit = Limit::None;
    int64_t nodes = 0, moveTimeMs = 0, clockMs = 0, increment = incrementMs, movesToGo = 0,
            depth = 0, mate = -1;
    const struct Parameter {
        const char* name;
        Limit limit;
        int64_t* value;
    } parameters[] = {
        {"nodes", Limit::Nodes, &nodes},
        {"movetime", Limit::MoveTime, &moveTimeMs},
        {white ? "wtime" : "btime", Limit::Clock, &clockMs},
        {white ? "winc" : "binc", Limit::None, &increment},
        {"movestogo", Limit::None, &movesToGo},
        {"depth", Limit::None, &depth},
        {"mate", Limit::None, &mate},
    };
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
                goSearchMoves.push_back(m);
                word = next;
            }
            continue;
        }
        // The words after "infinite" are read too ("go infinite searchmoves e2e4 d2d4"),
        // though no limit among them counts.
        if (WordIs(word, "infinite")) {
            goInfinite = true;
            continue;
        }
        for (const Parameter& parameter : parameters) {
            if (!WordIs(word, parameter.name)) continue;
            const char* value = FindWord(word, 1);
            // A value that is no number is refused, and read on as a word of its own.
            if (value && !IsIntegerWord(value)) {
                Notice("go %s: %s is not a number\n", parameter.name, QuotedWord(value).c_str());
                break;
            }
            word = value;
            if (!word) break;
            *parameter.value = ReadLong(word);
            if (parameter.limit != Limit::None) limit = parameter.limit;
            break;
        }
        if (!word) break;
    }
    if (goInfinite) {
        SetMoveLimits(0, 0, 0, 0, 0);
        return;
    }
    incrementMs = SaturateToInt32(std::max<int64_t>(increment, 0));
    // A node or time limit of 0 or less would mean none: the search would never end.
    switch (limit) {
        case Limit::Nodes:
            SetMoveLimits(0, 0, uint64_t(std::max<int64_t>(nodes, 1)), 0, 0);
            break;
        case Limit::MoveTime: {
            int32_t ms = SaturateToInt32(std::max<int64_t>(moveTimeMs, 1));
            SetMoveLimits(ms, 0, 0, ms, ms);
            break;
        }
        case Limit::Clock:
            TimeBudget(SaturateToInt32(clockMs), SaturateToInt32(movesToGo));
            break;
        case Limit::None:
            // A depth alone replaces every limit, as "sd" does.
            if (depth > 0) SetMoveLimits(0, 0, 0, 0, 0);
            break;
    }
    if (depth > 0) moveLimits.depthLimit = SaturateToInt32(depth);
    // A goal beyond the deepest line is kept as that: it can never be reached.
    if (mate >= 0) goMateGoal = int32_t(std::min<int64_t>(mate, MaxPly));
}

bool SearchAwaitsStop() {
    return protocolMode == Uci && (goInfinite || searchState == Pondering);
}
