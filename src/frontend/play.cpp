#include "frontend/play.h"

#include <algorithm>
#include <string>

#include "board/attacks.h"
#include "board/makemove.h"
#include "board/move.h"
#include "board/movegen.h"
#include "book/book.h"
#include "frontend/job.h"
#include "frontend/output.h"
#include "frontend/searchreport.h"
#include "frontend/session.h"
#include "frontend/timecontrol.h"
#include "frontend/uci.h"
#include "search/driver.h"
#include "search/search.h"
#include "search/searchrequest.h"
#include "search/searchthread.h"
#include "search/sharedsearch.h"
#include "search/tableline.h"
#include "search/threadpool.h"

const SearchHooks FrontEndHooks = {PrintSearchLine, PrintCurrentMove};

namespace {

// What the job of a game move takes from the session as it starts.
struct MoveJob {
    SearchRequest request;  // of the game position
    ProtocolMode protocol;
    bool infinite;  // UCI's "go infinite"
    // The interface's set-up was refused: UCI's answer is the null move, found at once.
    bool setUpRefused;
    bool useBook;
};

// True when the search may not announce its move before "stop" (or, when pondering,
// "ponderhit"): an infinite or pondering search in UCI mode.
bool AwaitsStop(const MoveJob& move) {
    return move.protocol == Uci && (move.infinite || searchState == Pondering);
}

// The result line of a finished game; nullptr when the game goes on. A UCI interface gets
// the score of the position instead, as the thinking of a search that has no move.
const char* FinishedGameResult(Position& pos, ProtocolMode protocol) {
    if (FirstLegalMove(pos) == 0) {
        if (protocol == Uci)
            return InCheck(pos) ? "info depth 0 score mate 0" : "info depth 0 score cp 0";
        if (!InCheck(pos)) return "1/2-1/2 {Draw: stalemate}";
        return pos.sideToMove == White ? "0-1 {Black mates}" : "1-0 {White mates}";
    }
    // A UCI interface claims draws itself and waits for a move in any position that has one.
    if (protocol != Uci && DrawByMaterial(pos)) return "1/2-1/2 {Draw: material}";
    return nullptr;
}

void PrintFenLine(const Position& pos, ProtocolMode protocol) {
    if (protocol == Uci || ThinkingHidden()) return;
    char fen[FenBufferSize];
    Output("\n%s\n\n", GetFen(pos, fen));
}

// Announces move in game, where ponder is the reply the line expects (0 when there is
// none), and leaves both to the session. A move that is not legal in game (a line of some
// other root) is never announced: the first legal move stands in for it, and an expected
// reply that is not legal after the move is left out.
void Announce(Position game, Move move, Move ponder, ProtocolMode protocol, JobOutcome& outcome) {
    if (!IsLegalIn(game, move)) {
        move = FirstLegalMove(game);
        ponder = 0;
    }
    if (ponder != 0) {
        Position after = game;
        if (!MakeMove(after, move) || !IsLegalIn(after, ponder)) ponder = 0;
    }
    char text[6];
    MoveToText(move, text);
    if (protocol == Uci) {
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
    outcome.played.push_back(move);
    outcome.hint = ponder;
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
Move FallbackMove(Position& pos, const MoveLine& rootMoves) {
    for (Move m : rootMoves) {
        if (IsLegalIn(pos, m)) return m;
    }
    return FirstLegalMove(pos);
}

bool AllowedAtRoot(Move m, const MoveLine& rootMoves) {
    return rootMoves.empty() || std::find(rootMoves.begin(), rootMoves.end(), m) != rootMoves.end();
}

// Once its input is closed: the limits a game move ended with hold for the next moves (time
// added after a failed iteration, or counted from a ponder hit). A pondering search that no
// hit made a game move leaves them as the clock commands meanwhile set them.
void KeepLimitsOfMove(JobOutcome& outcome) {
    outcome.keepsLimits = searchState == Thinking;
    outcome.limits = sharedSearch.request.limits;
}

// The search of a job. MultiPV may change from the job's start on, in the search's own
// value, which the rules set: the search keeps the value in force, so that a change that
// comes before the search has begun is not overwritten as it begins.
SearchResult RunJobSearch(SearchRequest request) {
    request.multiPvInForce = true;
    return RunSearch(request);
}

void PonderOnOpponentsTime(Move expected);

// xboard, after the engine's move: ponders on the expected reply when the loop is free.
void PonderNext(Move expected) {
    if (expected != 0) ThenOnLoop([expected] { PonderOnOpponentsTime(expected); });
}

// The job that searches the position after the expected reply until the opponent moves.
// When the expected move comes, the search goes on as the game move and the engine answers
// and ponders again; any other line ends it and is left to the command loop.
JobOutcome Ponder(const SearchRequest& request, Move expected) {
    JobOutcome outcome;
    const Position& root = request.root;
    Position game = root;
    Move fallback = FirstLegalMove(game);
    ForgetShownLines();
    // Names the move the thinking lines start with (the protocol's ponder label).
    if (!ThinkingHidden()) {
        char text[6];
        Output("Hint: %s\n", MoveToText(expected, text));
    }
    SearchResult result = RunJobSearch(request);
    // A search that ended by itself still waits for the opponent's move.
    AwaitLineEffect([] { return sharedSearch.stop != NoStop || searchState != Pondering; });
    StopRequest ended = CloseJobInput();
    KeepLimitsOfMove(outcome);
    if (ended == StopAbort || ended == StopQuit) return outcome;
    outcome.played.push_back(expected);
    Decision decision = Decide(root, result, fallback);
    Announce(root, decision.move, decision.expected, Xboard, outcome);
    PonderNext(decision.expected);
    return outcome;
}

void PonderOnOpponentsTime(Move expected) {
    if (!session.settings.ponder || session.protocol != Xboard || session.force) return;
    Position root = session.game;
    if (!MakeMove(root, expected)) return;
    if (FirstLegalMove(root) == 0 || DrawByMaterial(root)) return;
    session.expectedReply = expected;
    // The clock commands that come while it ponders change the session's limits, which the
    // ponder hit takes.
    StartJob(JobKind::Ponder, [request = GameRequest(root, Pondering), expected] {
        return Ponder(request, expected);
    });
}

// The job of a game move, or of UCI's pondering search when searchState is Pondering.
JobOutcome Think(const MoveJob& job) {
    JobOutcome outcome;
    Position game = job.request.root;
    bool refused = job.protocol == Uci && job.setUpRefused;
    const char* gameResult = refused ? nullptr : FinishedGameResult(game, job.protocol);
    if (gameResult || refused) {
        // UCI requires an answer to every "go"; 0000 is its null move.
        if (job.protocol != Uci) CloseJobInput();
        if (gameResult) Output("%s\n", gameResult);
        if (job.protocol == Uci) {
            if (AwaitsStop(job))
                AwaitLineEffect([&job] { return sharedSearch.stop != NoStop || !AwaitsStop(job); });
            if (CloseJobInput() != StopQuit) Output("\nbestmove 0000\n");
        }
        return outcome;
    }
    // Kept in case no iteration leaves a line: the engine must always answer with a move.
    Move fallback = FallbackMove(game, job.request.rootMoves);

    ForgetShownLines();
    PrintFenLine(game, job.protocol);

    std::string bookText;
    int bookShare = 0;
    Move bookMove = job.useBook ? ProbeBook(game, bookText, &bookShare) : 0;
    // With "searchmoves" the book may only choose among the listed moves; else the search does.
    if (bookMove != 0 && AllowedAtRoot(bookMove, job.request.rootMoves)) {
        if (job.protocol == Uci) {
            // Analysis panels show a line only from an info line with a pv.
            char text[6];
            MoveToText(bookMove, text);
            Output("info string book move %s %d%% (%s)\n", text, bookShare, bookText.c_str());
            Output("info depth 1 score cp 0 time 0 nodes 0 pv %s\n", text);
        } else if (!ThinkingHidden()) {
            Output(" 0 0 0 0      (%s)\n", bookText.c_str());
        }
        // The move is decided at once: only a wait for "stop" can end the job without it.
        if (AwaitsStop(job)) {
            AwaitLineEffect([&job] { return sharedSearch.stop != NoStop || !AwaitsStop(job); });
            StopRequest ended = CloseJobInput();
            if (ended == StopAbort || ended == StopQuit) return outcome;
        }
        CloseJobInput();
        Announce(game, bookMove, 0, job.protocol, outcome);
        return outcome;
    }

    SearchResult result = RunJobSearch(job.request);
    // A search that ended by itself (a mate or the last depth) still waits for "stop" when
    // infinite, and for "ponderhit" or "stop" when pondering.
    if (result.ended == NoStop && AwaitsStop(job)) {
        AwaitLineEffect([&job] { return sharedSearch.stop != NoStop || !AwaitsStop(job); });
    }
    StopRequest ended = CloseJobInput();
    KeepLimitsOfMove(outcome);
    if (ended == StopAbort || ended == StopQuit) return outcome;
    Decision decision = Decide(game, result, fallback);
    Announce(game, decision.move, decision.expected, job.protocol, outcome);
    PonderNext(decision.expected);
    return outcome;
}

}  // namespace

SearchRequest GameRequest(const Position& root, SearchState kind) {
    SearchRequest request;
    request.root = root;
    request.kind = kind;
    request.limits = session.nextMove;
    request.multiPV = session.settings.multiPv;
    request.mateGoal = session.go.mateGoal;
    request.rootMoves = session.go.searchMoves;
    static_cast<SearchSettings&>(request) = session.settings;
    request.hooks = FrontEndHooks;
    request.clockStarted = true;
    return request;
}

Move SuggestedMove(const Position& pos) {
    if (session.hint == 0 || PositionKey(pos) != session.hintKey) return 0;
    Position copy = pos;
    return MakeMove(copy, session.hint) ? session.hint : 0;
}

void StartThinking() {
    bool ponder = session.protocol == Uci && session.go.ponder;
    session.go.ponder = false;
    SearchState kind = ponder ? Pondering : Thinking;
    // A book move is for playing: an infinite search, or one while the interface analyses,
    // looks at the book position as at any other.
    bool analysing =
        session.settings.analyseMode || (session.protocol == Uci && session.go.infinite);
    MoveJob move = {GameRequest(session.game, kind), session.protocol, session.go.infinite,
                    session.setUpRefused, session.settings.ownBook && !analysing};
    // A "searchmoves" list belongs to its own "go": no later search may see it.
    session.go.searchMoves.clear();
    StartJob(ponder ? JobKind::Ponder : JobKind::GameMove, [move] { return Think(move); });
}

void StartAnalysis() {
    // The engine's next move has no limits either until a clock or limit command sets some.
    session.nextMove = MoveLimits(0, 0, 0, 0, 0);
    SearchRequest request = GameRequest(session.game, Analyzing);
    request.clearTable = true;
    StartJob(JobKind::Analysis, [request, protocol = session.protocol] {
        ForgetShownLines();
        PrintFenLine(request.root, protocol);
        // An analysis that ran out of depths still waits for the line that ends it.
        if (RunJobSearch(request).ended == NoStop) {
            AwaitLineEffect([] { return sharedSearch.stop != NoStop; });
        }
        return JobOutcome();
    });
}

void RefuseMove(const char* line) {
    // xboard must hear that a move was refused, or its game and the engine's drift apart
    // unnoticed; UCI sends no moves outside "position".
    if (session.protocol != Uci) Output("Illegal move: %s\n", line);
}

void PlayEnteredMove(const char* line, Move move) {
    if (!MakeMove(session.game, move)) {
        RefuseMove(line);
    } else if (!session.force) {
        StartThinking();
    }
}

void GoCommand(const char* line) {
    ReadGoParameters(line);
    session.force = false;
    StartThinking();
}

void AnalyzeCommand(const char*) {
    StartAnalysis();
}
