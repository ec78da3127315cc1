// libFuzzer target: the UCI "position" command. An input whose first byte is even is the
// rest of a "position" line as it stands; an odd one builds a game: a start (the initial
// position or a FEN, with varied spacing) and one legal move per further byte, so move
// lists run to thousands of plies. The position set must match the moves played one by one,
// a FEN the reader refuses must leave the position as it was; then a search bounded by nodes
// must move whenever a legal move exists (in a position a game can reach; see GameLike), and
// the move it announces must be legal, unless the set-up was refused: then it answers the
// null move. Chess960 starts are played with castling written as the
// king taking its rook, as a UCI_Chess960 interface writes it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "board/makemove.h"
#include "board/move.h"
#include "board/movegen.h"
#include "board/position.h"
#include "frontend/job.h"
#include "frontend/play.h"
#include "frontend/session.h"
#include "frontend/timecontrol.h"
#include "frontend/uci.h"
#include "harness.h"
#include "search/searchstate.h"

namespace {

const struct Start {
    const char* line;
    bool chess960;  // moves written as a UCI_Chess960 interface writes them
} Starts[] = {
    {"position startpos moves", false},
    {"position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 moves", false},
    {"position   fen   r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1  moves",
     false},
    {"position fen 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - moves", false},
    {"position fen 4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1 moves", false},
    {"position startpos moves", true},
    {"position fen rkrnnqbb/pppppppp/8/8/8/8/PPPPPPPP/BBQNNRKR w HFca - 0 1 moves", true},
    {"position fen 1r2k1r1/pppppppp/8/8/8/8/PPPPPPPP/RK4R1 w KQkq - 0 1 moves", true},
    {"position fen 4k3/8/8/8/8/8/8/rR3K2 w B - 0 1 moves", true},
};

// The legal moves of the position in generation order.
int LegalMoves(Position& pos, Move* legal) {
    MoveList list;
    GenerateAllMoves(list, pos);
    int count = 0;
    for (int i = 0; i < list.count; ++i) {
        if (MakeMove(pos, MoveAt(list, i))) {
            UnmakeMove(pos);
            legal[count++] = MoveAt(list, i);
        }
    }
    return count;
}

bool SameBoard(const Position& a, const Position& b) {
    return memcmp(a.board, b.board, sizeof a.board) == 0 && a.sideToMove == b.sideToMove &&
           a.castling == b.castling && a.epSquare == b.epSquare && a.hash == b.hash &&
           a.ply == b.ply;
}

// A search of at most a few hundred nodes must play a move when the position has one; after
// a refused set-up the answer is the null move.
void SearchMustMove() {
    static Move legal[MaxMoves];
    int count = LegalMoves(session.game, legal);
    int ply = session.game.ply;
    bool refused = session.setUpRefused;
    session.protocol = Uci;
    session.go.infinite = false;
    session.nextMove = MoveLimits(0, 0, 300, 0, 0);
    TakeOutput();
    StartThinking();
    AwaitJobEnd();
    if ((count > 0 && !refused) != (session.game.ply == ply + 1)) __builtin_trap();
    std::string output = TakeOutput();
    if (refused && output.find("bestmove 0000\n") == std::string::npos) __builtin_trap();
    CheckAnnouncedMove(output);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PrepareEngine();
    castlingText = CastlingText::KingToItsSquare;
    if (size < 1) return 0;
    SetStartPosition(session.game);
    session.setUpRefused = false;
    if (data[0] % 2 == 0) {
        std::string line =
            "position" + std::string(reinterpret_cast<const char*>(data + 1), size - 1);
        line = line.substr(0, strlen(line.c_str()));
        bool refused = RefusesFen(line);
        std::string before = PositionText(session.game);
        PositionCommand(line.c_str());
        if (refused && PositionText(session.game) != before) __builtin_trap();
        if (session.game.undoCount < 0 || session.game.undoCount > UndoStackSize) __builtin_trap();
        if (GameLike(session.game)) SearchMustMove();
        return 0;
    }
    const Start& start = Starts[(data[0] / 2) % (sizeof Starts / sizeof Starts[0])];
    if (start.chess960) castlingText = CastlingText::KingTakesRook;
    std::string line = start.line;
    PositionCommand(line.c_str());
    static Position expected;
    expected = session.game;
    static Move legal[MaxMoves];
    char text[8];
    for (size_t i = 1; i < size; ++i) {
        int count = LegalMoves(expected, legal);
        if (count == 0) break;
        Move m = legal[data[i] % count];
        if (!MakeMove(expected, m)) __builtin_trap();
        line += ' ';
        line += MoveToText(m, text);
    }
    PositionCommand(line.c_str());
    if (!SameBoard(session.game, expected)) __builtin_trap();
    SearchMustMove();
    return 0;
}
