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
#include "frontend/identity.h"
#include "frontend/input.h"
#include "frontend/options.h"
#include "frontend/output.h"
#include "frontend/session.h"
#include "frontend/timecontrol.h"
#include "frontend/words.h"
#include "search/tt.h"

namespace {

// Plays the move texts of line from word index first on, up to the first one that names no
// legal move of the game position.
void PlayMoves(const char* line, int first) {
    for (const char* text = FindWord(line, first); text; text = FindWord(text, 1)) {
        Move m = ParseMove(text, session.game);
        if (m == 0 || !MakeMove(session.game, m)) return;
    }
}

// The FEN is the text from the word after "fen" up to the word "moves" or the end, however
// the words are spaced. A text the reader refuses is reported and leaves the position as
// it was, with no moves played.
void SetPositionFromFen(const char* fenWord) {
    const char* start = FindWord(fenWord, 1);
    const char* moves = start;
    while (moves && !WordIs(moves, "moves")) moves = FindWord(moves, 1);
    std::string fen =
        start ? std::string(start, moves ? size_t(moves - start) : strlen(start)) : "";
    const char* refusal = nullptr;
    session.setUpRefused = !SetFromFen(session.game, fen.c_str(), &refusal);
    if (session.setUpRefused) {
        ReportRefusedSetUp(refusal);
        return;
    }
    if (moves) PlayMoves(moves, 1);
}

}  // namespace

void UciCommand(const char*) {
    // The console prompt printed at a terminal would otherwise run into "id name".
    if (session.protocol == Console && !InputIsPipe()) Output("\n");
    session.protocol = Uci;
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
        SetStartPosition(session.game);
        session.setUpRefused = false;
        PlayMoves(line, 3);
    } else if (WordIs(kind, "fen")) {
        SetPositionFromFen(kind);
    }
}

namespace {

// What a "go" line says. Of nodes, movetime and the clock the last one given sets the
// limits.
struct GoLine {
    GoWords words;
    enum class Limit { None, Nodes, MoveTime, Clock } limit = Limit::None;
    int64_t nodes = 0, moveTimeMs = 0, clockMs = 0, increment = 0, movesToGo = 0, depth = 0,
            mate = -1;
};

// The words of line for the side to move in game; increment is the one in force, kept when
// the line gives none.
GoLine ReadGoLine(const char* line, Position& game, int32_t increment) {
    GoLine go;
    go.increment = increment;
    bool white = game.sideToMove == White;
    using Limit = GoLine::Limit;
    const struct Parameter {
        const char* name;
        Limit limit;
        int64_t* value;
    } parameters[] = {
        {"nodes", Limit::Nodes, &go.nodes},
        {"movetime", Limit::MoveTime, &go.moveTimeMs},
        {white ? "wtime" : "btime", Limit::Clock, &go.clockMs},
        {white ? "winc" : "binc", Limit::None, &go.increment},
        {"movestogo", Limit::None, &go.movesToGo},
        {"depth", Limit::None, &go.depth},
        {"mate", Limit::None, &go.mate},
    };
    for (const char* word = FindWord(line, 1); word; word = FindWord(word, 1)) {
        if (WordIs(word, "ponder")) {
            go.words.ponder = true;
            continue;
        }
        if (WordIs(word, "searchmoves")) {
            // The moves follow up to the next word that is not a legal move.
            for (const char* next = FindWord(word, 1); next; next = FindWord(word, 1)) {
                Move m = ParseMove(next, game);
                if (m == 0) break;
                go.words.searchMoves.push_back(m);
                word = next;
            }
            continue;
        }
        // The words after "infinite" are read too ("go infinite searchmoves e2e4 d2d4"),
        // though no limit among them counts.
        if (WordIs(word, "infinite")) {
            go.words.infinite = true;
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
            if (parameter.limit != Limit::None) go.limit = parameter.limit;
            break;
        }
        if (!word) break;
    }
    return go;
}

}  // namespace

void ReadGoParameters(const char* line) {
    GoLine go = ReadGoLine(line, session.game, session.clock.incrementMs);
    session.go = go.words;
    SearchLimits& limits = session.nextMove;
    if (go.words.infinite) {
        limits = MoveLimits(0, 0, 0, 0, 0);
        return;
    }
    session.clock.incrementMs = SaturateToInt32(std::max<int64_t>(go.increment, 0));
    // A node or time limit of 0 or less would mean none: the search would never end.
    switch (go.limit) {
        case GoLine::Limit::Nodes:
            limits = MoveLimits(0, 0, uint64_t(std::max<int64_t>(go.nodes, 1)), 0, 0);
            break;
        case GoLine::Limit::MoveTime: {
            int32_t ms = SaturateToInt32(std::max<int64_t>(go.moveTimeMs, 1));
            limits = MoveLimits(ms, 0, 0, ms, ms);
            break;
        }
        case GoLine::Limit::Clock:
            limits = ClockLimits(session.clock, SaturateToInt32(go.clockMs),
                                 SaturateToInt32(go.movesToGo));
            break;
        case GoLine::Limit::None:
            // A depth alone replaces every limit, as "sd" does.
            if (go.depth > 0) limits = MoveLimits(0, 0, 0, 0, 0);
            break;
    }
    if (go.depth > 0) limits.depthLimit = SaturateToInt32(go.depth);
    // A goal beyond the deepest line is kept as that: it can never be reached.
    if (go.mate >= 0) session.go.mateGoal = int32_t(std::min<int64_t>(go.mate, MaxPly));
}
