#include "frontend/play.h"

#include <algorithm>
#include <string>

#include "board/attacks.h"
#include "board/makemove.h"
#include "board/move.h"
#include "board/movegen.h"
#include "book/book.h"
#include "frontend/commandloop.h"
#include "frontend/job.h"
#include "frontend/options.h"
#include "frontend/output.h"
#include "frontend/searchreport.h"
#include "frontend/timecontrol.h"
#include "frontend/uci.h"
#include "frontend/xboard.h"
#include "search/driver.h"
#include "search/search.h"
#include "search/searchrequest.h"
#include "search/searchthread.h"
#include "search/sharedsearch.h"
#include "search/strength.h"
#include "search/tableline.h"
#include "search/threadpool.h"
#include "search/tt.h"

const SearchHooks FrontEndHooks = {PrintSearchLine, PrintCurrentMove};
std::atomic<Move> expectedReply{0};

namespace {

// The result line of a finished game; nullptr when the game goes on. A UCI interface gets
// the score of the position instead, as the thinking of a search that has no move.
const char* FinishedGameResult(Position& pos) {
    if (FirstLegalMove(pos) == 0) {
        if (protocolMode == Uci)
            return InCheck(pos) ? "info depth 0 score mate 0" : "info depth 0 score cp 0";
        if (!InCheck(pos)) return "1/2-1/2 {Draw: stalemate}";
        return pos.sideToMove == White ? "0-1 {Black mates}" : "1-0 {White mates}";
    }
    // A UCI interface claims draws itself and waits for a move in any position that has one.
    if (protocolMode != Uci && DrawByMaterial(pos)) return "1/2-1/2 {Draw: material}";
    return nullptr;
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
    for (Move m : goSearchMoves) {
        if (IsLegalIn(pos, m)) return m;
    }
    return FirstLegalMove(pos);
}

bool AllowedAtRoot(Move m) {
    return goSearchMoves.empty() ||
           std::find(goSearchMoves.begin(), goSearchMoves.end(), m) != goSearchMoves.end();
}

// Once its input is closed: the limits a game move ended with hold for the next moves (time
// added after a failed iteration, or counted from a ponder hit). A pondering search that no
// hit made a game move leaves them as the clock commands meanwhile set them.
void KeepLimitsOfMove() {
    if (searchState == Thinking) moveLimits = sharedSearch.request.limits;
}

// The pondering wait: until the interface answers, sends "ponderhit", or (for an infinite
// search) "stop".
bool AnsweredOrHit() {
    return sharedSearch.stop != NoStop || (searchState != Pondering && !goInfinite);
}

void PonderOnOpponentsTime(Move expected);

// xboard, after the engine's move: ponders on the expected reply when the loop is free.
void PonderNext(Move expected) {
    if (expected != 0) ThenOnLoop([expected] { PonderOnOpponentsTime(expected); });
}

// The job that searches the position after the expected reply until the opponent moves.
// When the expected move comes, the search goes on as the game move and the engine answers
// and ponders again; any other line ends it and is left to the command loop.
void Ponder(const SearchRequest& request, Move expected) {
    Position root = request.root;
    Move fallback = FirstLegalMove(root);
    ForgetShownLines();
    // Names the move the thinking lines start with (the protocol's ponder label).
    if (!ThinkingHidden()) {
        char text[6];
        Output("Hint: %s\n", MoveToText(expected, text));
    }
    SearchResult result = RunSearch(request);
    // A search that ended by itself still waits for the opponent's move.
    AwaitLineEffect([] { return sharedSearch.stop != NoStop || searchState != Pondering; });
    StopRequest ended = CloseJobInput();
    KeepLimitsOfMove();
    if (ended == StopAbort || ended == StopQuit) return;
    MakeMove(gamePosition, expected);
    Decision decision = Decide(root, result, fallback);
    Announce(gamePosition, decision.move, decision.expected);
    PonderNext(decision.expected);
}

void PonderOnOpponentsTime(Move expected) {
    if (!ponderEnabled || protocolMode != Xboard || forceMode) return;
    Position root = gamePosition;
    if (!MakeMove(root, expected)) return;
    if (FirstLegalMove(root) == 0 || DrawByMaterial(root)) return;
    expectedReply = expected;
    // Built here: the clock commands that come while it ponders change the limits.
    StartJob(JobKind::Search, Pondering, [request = GameRequest(root, Pondering), expected] {
        Ponder(request, expected);
        expectedReply = 0;
    });
}

// The job of a game move, or of UCI's pondering search when kind is Pondering.
void Think(SearchState kind) {
    Position& gamePosition = ::gamePosition;
    if (const char* result = FinishedGameResult(gamePosition)) {
        // UCI requires an answer to every "go"; 0000 is its null move.
        if (protocolMode != Uci) CloseJobInput();
        Output("%s\n", result);
        if (protocolMode == Uci) {
            if (SearchAwaitsStop()) AwaitLineEffect(AnsweredOrHit);
            if (CloseJobInput() != StopQuit) Output("\nbestmove 0000\n");
        }
        return;
    }
    // Kept in case no iteration leaves a line: the engine must always answer with a move.
    Move fallback = FallbackMove(gamePosition);

    ForgetShownLines();
    Position rootPosition = gamePosition;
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
        // The move is decided at once: only a wait for "stop" can end the job without it.
        if (SearchAwaitsStop()) {
            AwaitLineEffect(AnsweredOrHit);
            StopRequest ended = CloseJobInput();
            if (ended == StopAbort || ended == StopQuit) return;
        }
        CloseJobInput();
        Announce(gamePosition, bookMove, 0);
        return;
    }

    SearchResult result = RunSearch(GameRequest(rootPosition, kind));
    // A search that ended by itself (a mate or the last depth) still waits for "stop" when
    // infinite, and for "ponderhit" or "stop" when pondering.
    if (result.ended == NoStop && SearchAwaitsStop()) AwaitLineEffect(AnsweredOrHit);
    StopRequest ended = CloseJobInput();
    KeepLimitsOfMove();
    if (ended == StopAbort || ended == StopQuit) return;
    Decision decision = Decide(rootPosition, result, fallback);
    Announce(gamePosition, decision.move, decision.expected);
    PonderNext(decision.expected);
}

}  // namespace

SearchRequest GameRequest(const Position& root, SearchState kind) {
    SearchRequest request;
    request.root = root;
    request.kind = kind;
    request.limits = moveLimits;
    request.multiPV = multiPvSetting;
    request.mateGoal = goMateGoal;
    request.rootMoves = goSearchMoves;
    request.strength = strengthSetting;
    request.hooks = FrontEndHooks;
    request.clockStarted = true;
    return request;
}

Move SuggestedMove(const Position& pos) {
    if (suggestion == 0 || PositionKey(pos) != suggestionKey) return 0;
    Position copy = pos;
    return MakeMove(copy, suggestion) ? suggestion : 0;
}

void StartThinking() {
    bool ponder = protocolMode == Uci && goPonder;
    goPonder = false;
    SearchState kind = ponder ? Pondering : Thinking;
    StartJob(JobKind::Search, kind, [kind] {
        Think(kind);
        // A "searchmoves" list belongs to its own "go": no later search may see it.
        goSearchMoves.clear();
    });
}

void StartAnalysis() {
    // The engine's next move has no limits either until a clock or limit command sets some.
    SetMoveLimits(0, 0, 0, 0, 0);
    StartJob(JobKind::Search, Analyzing, [root = gamePosition] {
        ForgetShownLines();
        SearchRequest request = GameRequest(root, Analyzing);
        request.clearTable = true;
        PrintFenLine(root);
        // An analysis that ran out of depths still waits for the line that ends it.
        if (RunSearch(request).ended == NoStop) {
            AwaitLineEffect([] { return sharedSearch.stop != NoStop; });
        }
    });
}
