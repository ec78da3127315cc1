// The front end's state between lines: the game, the protocol and its flags, the clock
// settings, the limits of the engine's next move, the words of the last UCI "go" and the
// settings the searches are asked for. Only the command loop's thread writes it; a job gets
// what it needs as a copy when it starts and hands back what the session is to take from it
// (job.h). What a running job may change (the stop, the ponder hit, MultiPV) is the search's.
#pragma once

#include <cstdint>
#include <string>

#include "board/position.h"
#include "search/searchrequest.h"
#include "syzygy/tablebase.h"

enum ProtocolMode : int { Console = 0, Xboard = 1, Uci = 2 };

// Clock time kept back for every move: what the pipe and the interface take between the
// engine's move and the stop of its clock.
constexpr int32_t DefaultMoveOverheadMs = 40;

// What the clock and limit commands set, from which each move's limits are worked out.
struct ClockSettings {
    int32_t incrementMs = 0;
    // Moves per session of xboard's "level"; 0 when the clock has no moves to a control
    // (sudden death, or "level 0 ...").
    int32_t movesPerSession = 0;
    int32_t moveOverheadMs = DefaultMoveOverheadMs;
    // xboard's limits combine: the depth of "sd" holds under every time limit until "new"
    // removes it, and under "st" the clock that "time" reports is the move's own, which only
    // shortens the fixed time (0: no fixed time per move).
    int32_t fixedDepth = 0;
    int32_t fixedMoveMs = 0;
};

// The words of the last UCI "go" that its search reads.
struct GoWords {
    // An infinite search: under UCI its move may only be announced after "stop".
    bool infinite = false;
    // Search the position (after the expected move) until "ponderhit" makes it the game
    // move, or "stop".
    bool ponder = false;
    // The mate to prove, in moves (0: none), and the "searchmoves" (empty: all).
    int32_t mateGoal = 0;
    MoveLine searchMoves;
};

// What the options set that the searches are asked for: the settings every request copies
// whole (UCI_LimitStrength, UCI_Elo and LimitKNPS as the strength, ...), MultiPV, which may
// change while a search runs, Ponder, and the book switches a game move reads.
struct EngineSettings : SearchSettings {
    int32_t multiPv = 1;
    // The engine thinks on the opponent's time only when it is set.
    bool ponder = false;
    // OwnBook, and UCI_AnalyseMode, which keeps the book shut while it is set.
    bool ownBook = true;
    bool analyseMode = false;
};

struct Session {
    // With the moves that led to it, for the repetitions.
    Position game;
    ProtocolMode protocol = Console;
    // Moves entered are played without an answer.
    bool force = false;
    // xboard's "post": the thinking on a move is shown.
    bool post = false;
    ClockSettings clock;
    // The limits of the engine's next move, as the clock and limit commands leave them.
    SearchLimits nextMove = {0, 0, 0, 2000, 2000, 0};
    GoWords go;
    EngineSettings settings;
    // The reply that the engine's last line expected, and the key of the position it is for.
    Move hint = 0;
    uint64_t hintKey = 0;
    // The opponent's move a pondering job expects (0 when none ponders); set as it starts.
    Move expectedReply = 0;
    // The last "position" line's FEN was refused: the game kept is not the one the interface
    // means, so a UCI "go" on it answers the null move.
    bool setUpRefused = false;
    // The SyzygyPath in force and what its folders held: the same path set again (xboard
    // sends egtpath at every game) is not read anew, and its bad files are not said again.
    std::string tablebasePath;
    TablebaseFiles tablebaseFiles = {};
};

// The one session of the program.
extern Session session;

// A new session: the game at the start position, every field as at start before Talun.ini
// is read. What options set outside the session (the table, the threads, how castling is
// written) stays.
void ResetSession(Session& s);
