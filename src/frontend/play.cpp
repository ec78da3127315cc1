#include "frontend/play.h"

#include <string>

#include "board/attacks.h"
#include "board/makemove.h"
#include "board/move.h"
#include "book/book.h"
#include "frontend/checkinput.h"
#include "frontend/commandloop.h"
#include "frontend/output.h"
#include "frontend/searchreport.h"
#include "frontend/uci.h"
#include "search/driver.h"
#include "search/search.h"
#include "search/searchthread.h"
#include "search/threadpool.h"
#include "search/tt.h"

const SearchHooks FrontEndHooks = {CheckInput, PrintSearchLine, PrintCurrentMove};

namespace {

// Prints the result line of a finished game; false when the game goes on.
bool ReportFinishedGame(Position& pos) {
    if (FirstLegalMove(pos) == 0) {
        if (!InCheck(pos)) {
            Output("1/2-1/2 {Draw: stalemate}\n");
        } else if (pos.sideToMove == White) {
            Output("0-1 {Black mates}\n");
        } else {
            Output("1-0 {White mates}\n");
        }
        return true;
    }
    // A UCI interface claims draws itself and waits for a move in any position that has one.
    if (protocolMode != Uci && DrawByMaterial(pos)) {
        Output("1/2-1/2 {Draw: material}\n");
        return true;
    }
    return false;
}

void PrintFenLine(const Position& pos) {
    if (protocolMode == Uci) return;
    char fen[FenBufferSize];
    Output("\n%s\n\n", GetFen(pos, fen));
}

void Announce(Position& gamePosition, Move move) {
    char text[6];
    MoveToText(move, text);
    if (protocolMode == Uci) {
        Output("\nbestmove %s\n", text);
    } else {
        Highlight(true);
        Output("\nmove %s\n\n", text);
        Highlight(false);
    }
    MakeMove(gamePosition, move);
}

}  // namespace

void Think(Position& gamePosition) {
    if (ReportFinishedGame(gamePosition)) {
        // UCI requires an answer to every "go"; 0000 is its null move.
        if (protocolMode == Uci) {
            AwaitStopCommand();
            Output("\nbestmove 0000\n");
        }
        return;
    }
    // Kept in case no iteration leaves a line: the engine must always answer with a move.
    Move fallback = FirstLegalMove(gamePosition);

    SearchThread& thread = MainSearchThread();
    ResetSearch(thread, Thinking);
    Position rootPosition = gamePosition;
    ClearHistory(thread.ordering);
    PrintFenLine(gamePosition);

    std::string bookText;
    Move bookMove = ProbeBook(rootPosition, bookText);
    if (bookMove != 0) {
        if (protocolMode != Uci) Output(" 0 0 0 0      (%s)\n", bookText.c_str());
        AwaitStopCommand();
        stopRequest = StopMove;
        Announce(gamePosition, bookMove);
        return;
    }

    SearchResult result = SearchOnAllThreads(thread, rootPosition);
    if (result.ended == StopAbort || result.ended == StopQuit) return;
    // A mate found or the last depth reached: an infinite search still waits for "stop".
    if (result.ended == NoStop) AwaitStopCommand();
    Announce(gamePosition, result.line.empty() ? fallback : result.line.front());
}

void Analyze(const Position& gamePosition) {
    SetLimits(0, 0, 0, 0, 0);
    SearchThread& thread = MainSearchThread();
    ResetSearch(thread, Analyzing);
    Position rootPosition = gamePosition;
    ClearHash();
    ClearHistory(thread.ordering);
    PrintFenLine(gamePosition);
    SearchOnAllThreads(thread, rootPosition);
}
