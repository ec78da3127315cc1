#include "frontend/play.h"

#include <algorithm>
#include <string>

#include "board/attacks.h"
#include "board/makemove.h"
#include "board/move.h"
#include "board/movegen.h"
#include "book/book.h"
#include "frontend/checkinput.h"
#include "frontend/commandloop.h"
#include "frontend/input.h"
#include "frontend/options.h"
#include "frontend/output.h"
#include "frontend/searchreport.h"
#include "frontend/uci.h"
#include "frontend/xboard.h"
#include "search/driver.h"
#include "search/search.h"
#include "search/searchthread.h"
#include "search/strength.h"
#include "search/tableline.h"
#include "search/threadpool.h"
#include "search/tt.h"

const SearchHooks FrontEndHooks = {CheckInput, PrintSearchLine, PrintCurrentMove};
Move expectedReply = 0;

namespace {

// Prints the result line of a finished game; false when the game goes on. A UCI interface
// gets the score of the position instead, as the thinking of a search that has no move.
bool ReportFinishedGame(Position& pos) {
    if (FirstLegalMove(pos) == 0) {
        if (protocolMode == Uci) {
            Output("info depth 0 score %s\n", InCheck(pos) ? "mate 0" : "cp 0");
        } else if (!InCheck(pos)) {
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
    if (protocolMode == Uci || ThinkingHidden()) return;
    char fen[FenBufferSize];
    Output("\n%s\n\n", GetFen(pos, fen));
}

// The reply the engine's last line expects, and the key of the position it answers.
Move suggestion = 0;
uint64_t suggestionKey = 0;

// ponder is the reply the line expects, 0 when there is none. A move that is not legal in
// the game position (a line of some other root) is never announced: the first legal move
// stands in for it, and an expected reply that is not legal after the move is left out.
void Announce(Position& gamePosition, Move move, Move ponder) {
    if (!IsLegalIn(gamePosition, move)) {
        move = FirstLegalMove(gamePosition);
        ponder = 0;
    }
    if (ponder != 0) {
        Position after = gamePosition;
        if (!MakeMove(after, move) || !IsLegalIn(after, ponder)) ponder = 0;
    }
    char text[6];
    MoveToText(move, text);
    if (protocolMode == Uci) {
        if (ponder != 0) {
            char reply[6];
            Output("\nbestmove %s ponder %s\n", text, MoveToText(ponder, reply));
        } else {
            Output("\nbestmove %s\n", text);
        }
    } else {
        Highlight(true);
        Output("\nmove %s\n\n", text);
        Highlight(false);
    }
    MakeMove(gamePosition, move);
    suggestion = ponder;
    suggestionKey = PositionKey(gamePosition);
}

// The move to play from a search's line, and the reply it expects.
struct Decision {
    Move move;
    Move expected;
};

// A line that a table hit cut after its first move takes the expected reply from the table.
Decision Decide(const Position& root, const SearchResult& result, Move fallback) {
    if (result.line.empty()) return {fallback, 0};
    MoveLine line = CompleteFromTable(root, result.line, 2);
    return {line.front(), line.size() >= 2 ? line[1] : Move(0)};
}

// The first move of the filter of a UCI "go searchmoves" that is legal, else the first
// legal move.
Move FallbackMove(Position& pos) {
    for (Move m : rootMoveFilter) {
        if (IsLegalIn(pos, m)) return m;
    }
    return FirstLegalMove(pos);
}

bool AllowedAtRoot(Move m) {
    return rootMoveFilter.empty() ||
           std::find(rootMoveFilter.begin(), rootMoveFilter.end(), m) != rootMoveFilter.end();
}

// xboard, after the engine's move: searches the position after the expected reply until the
// opponent moves. When the expected move comes, the search goes on as the game move and the
// engine answers and ponders again; any other line ends it and is left to the command loop.
void PonderOnOpponentsTime(Position& gamePosition, Move expected) {
    // Lines the search left for after the move (a ping) come first.
    while (expected != 0 && ponderEnabled && protocolMode == Xboard && !forceMode &&
           pendingCommands.empty()) {
        Position root = gamePosition;
        if (!MakeMove(root, expected)) return;
        Move fallback = FirstLegalMove(root);
        if (fallback == 0 || DrawByMaterial(root)) return;
        SearchThread& thread = MainSearchThread();
        ForgetShownLines();
        ResetSearch(thread, Pondering);
        ClearHistory(thread.ordering);
        expectedReply = expected;
        // Names the move the thinking lines start with (the protocol's ponder label).
        if (!ThinkingHidden()) {
            char text[6];
            Output("Hint: %s\n", MoveToText(expected, text));
        }
        SearchResult result = SearchOnAllThreads(thread, root);
        // A search that ended by itself still waits for the opponent's move.
        while (searchState == Pondering && stopRequest == NoStop) {
            SleepMs(PollSleepMs);
            CheckInput();
        }
        expectedReply = 0;
        if (stopRequest == StopAbort || stopRequest == StopQuit) return;
        MakeMove(gamePosition, expected);
        Decision decision = Decide(root, result, fallback);
        Announce(gamePosition, decision.move, decision.expected);
        expected = decision.expected;
    }
}

}  // namespace

Move SuggestedMove(const Position& pos) {
    if (suggestion == 0 || PositionKey(pos) != suggestionKey) return 0;
    Position copy = pos;
    return MakeMove(copy, suggestion) ? suggestion : 0;
}

void Think(Position& gamePosition) {
    bool ponder = protocolMode == Uci && goPonder;
    goPonder = false;
    // Only this search's own kind decides whether its answer waits.
    searchState = ponder ? Pondering : Thinking;
    if (ReportFinishedGame(gamePosition)) {
        // UCI requires an answer to every "go"; 0000 is its null move.
        if (protocolMode == Uci) {
            AwaitStopCommand();
            Output("\nbestmove 0000\n");
        }
        return;
    }
    // Kept in case no iteration leaves a line: the engine must always answer with a move.
    Move fallback = FallbackMove(gamePosition);

    SearchThread& thread = MainSearchThread();
    ForgetShownLines();
    ResetSearch(thread, ponder ? Pondering : Thinking);
    Position rootPosition = gamePosition;
    ClearHistory(thread.ordering);
    PrintFenLine(gamePosition);

    std::string bookText;
    int bookShare = 0;
    // A book move is for playing: an infinite search analyses the book position as any other.
    Move bookMove =
        goInfinite && protocolMode == Uci ? 0 : ProbeBook(rootPosition, bookText, &bookShare);
    // With "searchmoves" the book may only choose among the listed moves; else the search does.
    if (bookMove != 0 && AllowedAtRoot(bookMove)) {
        if (protocolMode == Uci) {
            // Analysis panels show a line only from an info line with a pv.
            char text[6];
            MoveToText(bookMove, text);
            Output("info string book move %s %d%% (%s)\n", text, bookShare, bookText.c_str());
            Output("info depth 1 score cp 0 time 0 nodes 0 pv %s\n", text);
        } else if (!ThinkingHidden()) {
            Output(" 0 0 0 0      (%s)\n", bookText.c_str());
        }
        AwaitStopCommand();
        stopRequest = StopMove;
        Announce(gamePosition, bookMove, 0);
        return;
    }

    SearchResult result = SearchOnAllThreads(thread, rootPosition);
    if (result.ended == StopAbort || result.ended == StopQuit) return;
    // A search that ended by itself (a mate or the last depth) still waits for "stop" when
    // infinite, and for "ponderhit" or "stop" when pondering.
    if (result.ended == NoStop) AwaitStopCommand();
    Decision decision = Decide(rootPosition, result, fallback);
    Announce(gamePosition, decision.move, decision.expected);
    // The filter was this search's alone: pondering searches another root.
    rootMoveFilter.clear();
    PonderOnOpponentsTime(gamePosition, decision.expected);
}

void Analyze(const Position& gamePosition) {
    SetLimits(0, 0, 0, 0, 0);
    SearchThread& thread = MainSearchThread();
    ForgetShownLines();
    ResetSearch(thread, Analyzing);
    Position rootPosition = gamePosition;
    ClearSearchMemory();
    PrintFenLine(gamePosition);
    SearchOnAllThreads(thread, rootPosition);
}
