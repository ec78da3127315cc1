/*
 * Turns the first word of a command line into the table entry that serves it. The command loop
 * tries a line as a move first, then asks FindCommand, which walks the table from the top and
 * hands back the first entry that accepts the word; the loop calls its handler with the whole
 * line. The help listing uses the same lookup to work out how far each keyword can be shortened,
 * so it follows changes to the table. Entries with NoEffect still count as found, which keeps the
 * loop from reporting them as unknown.
 */
#include "frontend/commands.h"

#include <string>

#include "frontend/boardtext.h"
#include "frontend/bookcommands.h"
#include "frontend/diagnosticcommands.h"
#include "frontend/options.h"
#include "frontend/output.h"
#include "frontend/play.h"
#include "frontend/session.h"
#include "frontend/uci.h"
#include "frontend/words.h"
#include "frontend/xboard.h"
#include "search/searchthread.h"
#include "search/tt.h"

namespace {

// Declared ahead because the table stores its address while its body, further down, walks the
// table.
void HelpCommand(const char* line);

// Lines that act while a job runs (frontend/jobrules.cpp), or that xboard sends for the
// engine's information: listed for "help", they do nothing between searches.
void NoEffect(const char*) {}

// Tested in this order: the order and the minimum lengths decide which abbreviation selects
// which command.
const Command Commands[] = {
    {"?", 1, NoEffect, "while thinking: move now"},
    {"analyze", 2, AnalyzeCommand, "analyse the position until exit", true},
    {"bench", 5, BenchJob, "search the bench positions; the last line is the signature", true},
    {"bk", 2, [](const char*) { ShowBookMoves(); }, "list the book moves with their shares"},
    {"board", 1, [](const char*) { PrintBoard(session.game); }, "print the board"},
    {"book", 4, BookCommand, "book clean | import FILE [PLIES [w|b]] | load FILE | save FILE",
     true},
    {"chess960", 3, Chess960Command, "N: new Chess960 game from start N (0-959, 518 standard)"},
    {"cores", 5, CoresCommand, "N: search on N threads"},
    {"double960", 3, DoubleChess960Command, "W B: new game, White from start W, Black from B"},
    {"easy", 4, [](const char*) { session.settings.ponder = false; }, "xboard: no pondering"},
    {"egtpath", 7, EgtpathCommand, "syzygy DIR: the folders of the Syzygy tables (xboard)"},
    {"epdtest", 3, EpdTestJob, "FILE [SECONDS [N]]: run an EPD test suite", true},
    {"eval", 1, [](const char*) { EvalCommand(); }, "print the static evaluation"},
    {"exit", 2, NoEffect, "during analyze, epdtest or perft: end it"},
    {"fen", 3, [](const char*) { PrintFen(session.game); }, "print the position as FEN"},
    {"force", 5, ForceCommand, "play entered moves without answering them"},
    {"go", 2, GoCommand, "leave force mode and move for the side to move", true},
    {"hard", 4, [](const char*) { session.settings.ponder = true; },
     "xboard: ponder on the opponent's time"},
    {"help", 1, HelpCommand, "list the commands"},
    {"hint", 4, HintCommand, "xboard: the reply the engine expects, as Hint: MOVE"},
    {"isready", 7, IsReadyCommand, "answer readyok"},
    {"level", 5, LevelCommand, "MPS BASE INC: moves per session, base, increment"},
    {"limit", 2, LimitCommand, "A B INC: set the increment to INC seconds"},
    {"list", 2, [](const char*) { ListCommand(); }, "list the generated moves"},
    {"load", 2, LoadPositionCommand, "FILE [N]: set the position from line N of a file"},
    {"mirror", 2, [](const char*) { MirrorPosition(session.game); }, "mirror the position"},
    {"memory", 6, MemoryCommand, "N: set the table to N MB"},
    {"mt", 2, MirrorTestJob, "FILE: evaluation symmetry check over a file", true},
    {"new", 3, NewCommand, "the initial position; leave force mode, no depth limit"},
    {"nopost", 6, NopostCommand, "xboard mode: no thinking output"},
    {"option", 6, SetOptionCommand, "NAME[=VALUE]: set an engine option (xboard)"},
    {"otim", 4, NoEffect, "N: the opponent's clock in centiseconds (not used)"},
    {"perft", 3, PerftJob, "N: count the leaf nodes of the move tree of depth N", true},
    {"ping", 4, PingCommand, "N: answer pong N"},
    {"position", 8, PositionCommand, "startpos|fen FEN [moves ...]: UCI position"},
    {"post", 4, PostCommand, "xboard mode: print the thinking"},
    {"protover", 8, ProtoverCommand, "N: print the xboard feature line"},
    {"quit", 1, [](const char*) { EndProgram(); }, "end the program"},
    {"remove", 6, RemoveCommand, "take back two moves"},
    {"result", 6, NoEffect, "RESULT {COMMENT}: the game is over (ends a search)"},
    {"sd", 2, SdCommand, "N: search to depth N at most (0: no depth limit)"},
    {"setboard", 8, SetboardCommand, "FEN: set the position"},
    {"setoption", 8, SetOptionCommand, "name X value Y: set a UCI option"},
    {"sn", 2, SnCommand, "N: search N nodes"},
    {"st", 2, StCommand, "X: search X seconds per move"},
    {"stop", 4, NoEffect, "while thinking: move now; during analyze: end it"},
    {"tb", 2, [](const char*) { TablebaseCommand(); },
     "what the endgame tables say of the position and of each move"},
    {"time", 2, TimeCommand, "N: remaining clock time in centiseconds"},
    {"variant", 7, VariantCommand, "fischerandom|normal: xboard's Chess960 or standard chess"},
    {"xboard", 6, XboardCommand, "xboard mode"},
    {"uci", 3, UciCommand, "UCI mode: identification and options"},
    {"ucinewgame", 10, [](const char*) { ClearSearchMemory(); }, "empty the table and the history"},
    {"undo", 1, UndoCommand, "take back one move"},
};

}  // namespace

// The result points into the constant table, so it stays valid after the call and its address
// tells one command from another; ShortestAbbreviation relies on that.
const Command* FindCommand(const char* line) {
    // An entry placed higher can take an abbreviation from one below it. "li" is long enough for
    // both "limit" and "list", each with a minimum of 2, and gives "limit".
    for (const Command& command : Commands) {
        if (MatchesCommand(line, command.keyword, command.minLength)) return &command;
    }
    // The command loop then refuses the line as a move if it has the shape of one, and otherwise
    // may report an unknown command.
    return nullptr;
}

namespace {

// The shortest prefix of the keyword that selects its command, in table order.
int ShortestAbbreviation(const Command& command) {
    std::string keyword = command.keyword;
    // Prefixes shorter than minLength never select this command, so the search starts there. For
    // "list" it tries "li", which "limit" takes, then "lis", and returns 3.
    for (size_t length = size_t(command.minLength); length < keyword.size(); ++length) {
        // Compares addresses, not keywords: the argument has to be the table's own entry, for a
        // copy would never match.
        if (FindCommand(keyword.substr(0, length).c_str()) == &command) return int(length);
    }
    // Reached when no shorter prefix works or when the minimum is already the whole word, as with
    // "ucinewgame", where both are 10.
    return int(keyword.size());
}

void HelpCommand(const char*) {
    for (const Command& command : Commands) {
        std::string shortest(command.keyword, size_t(ShortestAbbreviation(command)));
        // The longest keyword, "ucinewgame", has 10 letters and fits the width of 11; one longer
        // than 11 would not be cut but would push the rest of its row to the right.
        Output("%-11s %-11s %s\n", command.keyword, shortest.c_str(), command.description);
    }
}

}  // namespace
