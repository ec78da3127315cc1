#include "frontend/commandloop.h"

#include <cstdlib>
#include <cstring>

#include "board/makemove.h"
#include "board/position.h"
#include "board/san.h"
#include "book/book.h"
#include "book/bookimport.h"
#include "diagnostics/bench.h"
#include "diagnostics/epdtest.h"
#include "diagnostics/evalcheck.h"
#include "diagnostics/perft.h"
#include "frontend/boardtext.h"
#include "frontend/input.h"
#include "frontend/output.h"
#include "frontend/play.h"
#include "frontend/timecontrol.h"
#include "frontend/uci.h"
#include "frontend/xboard.h"
#include "search/searchstate.h"

ProtocolMode protocolMode = Console;
bool forceMode = false;
std::deque<std::string> pendingCommands;
Position gamePosition;

namespace {

using CommandHandler = void (*)(const char* line);

struct Command {
    const char* keyword;
    int minLength;
    CommandHandler handler;
};

// Tested in this order: the order and the minimum lengths decide which abbreviation selects
// which command.
const Command Commands[] = {
    {"analyze", 2, AnalyzeCommand},
    {"bench", 5, BenchCommand},
    {"bk", 2, [](const char*) { ShowBookMoves(); }},
    {"board", 1, [](const char*) { PrintBoard(gamePosition); }},
    {"book", 4, BookCommand},
    {"easy", 4, [](const char*) { ponderEnabled = false; }},
    {"epdtest", 3, EpdTestCommand},
    {"eval", 1, [](const char*) { EvalCommand(); }},
    {"fen", 3, [](const char*) { PrintFen(gamePosition); }},
    {"force", 5, ForceCommand},
    {"go", 2, GoCommand},
    {"hard", 4, [](const char*) { ponderEnabled = true; }},
    {"isready", 7, IsReadyCommand},
    {"limit", 2, LimitCommand},
    {"list", 2, [](const char*) { ListCommand(); }},
    {"load", 2, LoadPositionCommand},
    {"mirror", 2, [](const char*) { MirrorPosition(gamePosition); }},
    {"mt", 2, MirrorTestCommand},
    {"new", 3, NewCommand},
    {"perft", 3, PerftCommand},
    {"ping", 4, PingCommand},
    {"position", 8, PositionCommand},
    {"protover", 8, ProtoverCommand},
    {"quit", 1, [](const char*) { exit(0); }},
    {"remove", 6, RemoveCommand},
    {"sd", 2, SdCommand},
    {"setboard", 8, SetboardCommand},
    {"setoption", 8, SetOptionCommand},
    {"sn", 2, SnCommand},
    {"st", 2, StCommand},
    {"time", 2, TimeCommand},
    {"xboard", 6, XboardCommand},
    {"uci", 3, UciCommand},
    {"undo", 1, UndoCommand},
};

// The next line: a queued one first (unlogged, no prompt), else one from standard input
// after the console prompt. The end of input ends the program as "quit" does. A UCI
// interface sends the whole game in one "position" line, so that line is read whole,
// however long the game.
void NextLine(std::string& line) {
    if (!pendingCommands.empty()) {
        line.assign(pendingCommands.front(), 0, size_t(LineBufferSize - 1));
        pendingCommands.pop_front();
        return;
    }
    if (protocolMode == Console) {
        Output("%s(%d): ", gamePosition.sideToMove == White ? "White" : "Black",
               gamePosition.ply / 2 + 1);
    }
    char buffer[LineBufferSize];
    if (!ReadInputLine(buffer)) exit(0);
    line = buffer;
    if (line.size() == size_t(LineBufferSize - 1) && MatchesCommand(buffer, "position", 8)) {
        ReadRestOfLine(line);
    }
}

}  // namespace

bool MatchesCommand(const char* line, const char* keyword, int minLength) {
    size_t wordLength = strcspn(line, " ");
    return wordLength >= size_t(minLength) && strncmp(line, keyword, wordLength) == 0 &&
           wordLength <= strlen(keyword);
}

const char* FindWord(const char* line, int index) {
    for (int i = 0; i < index; ++i) {
        line = strchr(line, ' ');
        if (!line) return nullptr;
        while (*line == ' ') ++line;
        if (*line == '\0') return nullptr;
    }
    return line;
}

namespace {

void Dispatch(const char* line) {
    Move move = ParseMove(line, gamePosition);
    if (move) {
        if (MakeMove(gamePosition, move) && !forceMode) Think(gamePosition);
        return;
    }
    for (const Command& command : Commands) {
        if (MatchesCommand(line, command.keyword, command.minLength)) {
            command.handler(line);
            return;
        }
    }
    if (protocolMode == Console) Output("Unknown command: %s\n", line);
}

}  // namespace

void ExecuteLine(const char* line) {
    Dispatch(line);
    // A search ends at "quit" (or the end of input) and leaves the exit to the loop.
    if (stopRequest == StopQuit) exit(0);
}

void CommandLoop() {
    Output("\n");
    std::string line;
    for (;;) {
        NextLine(line);
        ExecuteLine(line.c_str());
    }
}
