// libFuzzer target: arbitrary bytes as FEN. A position that is read has one king a side and
// the side not to move out of check, and its FEN reads back to the same position. Then every
// generator, SAN for every move, and every legal move made and taken back, which must restore
// the position exactly; the legality test and the legal-move counter must agree with
// make-move.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "board/attacks.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/position.h"
#include "board/san.h"
#include "board/zobrist.h"

namespace {

Position position, readBack;
MoveList list;

bool SameState(const Position& a, const Position& b) {
    return memcmp(a.pieceBits, b.pieceBits, sizeof a.pieceBits) == 0 &&
           memcmp(a.colourBits, b.colourBits, sizeof a.colourBits) == 0 &&
           memcmp(a.board, b.board, sizeof a.board) == 0 && a.castling == b.castling &&
           memcmp(a.pieceCount, b.pieceCount, sizeof a.pieceCount) == 0 &&
           a.epSquare == b.epSquare && a.fiftyCounter == b.fiftyCounter && a.hash == b.hash &&
           a.pawnHash == b.pawnHash && a.kingSquare[0] == b.kingSquare[0] &&
           a.kingSquare[1] == b.kingSquare[1] && a.material[0] == b.material[0] &&
           a.material[1] == b.material[1] && a.phaseMaterial[0] == b.phaseMaterial[0] &&
           a.phaseMaterial[1] == b.phaseMaterial[1] && a.ply == b.ply &&
           a.sideToMove == b.sideToMove && a.undoCount == b.undoCount;
}

// Returns the number of legal moves in the list.
int ExerciseMoves() {
    static Position before;
    before = position;
    char san[SanBufferSize];
    char fen[FenBufferSize];
    int legal = 0;
    for (int i = 0; i < list.count; ++i) {
        Move move = MoveAt(list, i);
        MoveToSan(move, position, san);
        if (!SameState(position, before)) __builtin_trap();
        bool predicted = IsLegalMove(position, move);
        bool made = MakeMove(position, move);
        if (predicted != made) __builtin_trap();
        if (made) {
            ++legal;
            // A legal move leaves a position with rules, whose FEN is read again.
            if (!SetFromFen(readBack, GetFen(position, fen))) __builtin_trap();
            UnmakeMove(position);
        }
        if (!SameState(position, before)) __builtin_trap();
    }
    return legal;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        InitAttackTables();
        InitZobrist();
        return true;
    }();
    (void)ready;
    std::string text(reinterpret_cast<const char*>(data), size);
    if (!SetFromFen(position, text.c_str())) return 0;
    if (position.pieceCount[WhiteKing] != 1 || position.pieceCount[BlackKing] != 1) {
        __builtin_trap();
    }
    if (IsAttacked(position, position.kingSquare[position.sideToMove ^ 1], position.sideToMove)) {
        __builtin_trap();
    }
    char fen[FenBufferSize];
    GetFen(position, fen);
    // The four fields carry no counters.
    if (!SetFromFen(readBack, fen)) __builtin_trap();
    readBack.fiftyCounter = position.fiftyCounter;
    readBack.ply = position.ply;
    if (!SameState(readBack, position) || PositionKey(readBack) != PositionKey(position)) {
        __builtin_trap();
    }
    GenerateAllMoves(list, position);
    if (ExerciseMoves() != CountLegalMoves(position)) __builtin_trap();
    GenerateCaptures(list, position);
    GenerateQuietChecks(list, position);
    ExerciseMoves();
    if (InCheck(position)) {
        GenerateEvasions(list, position);
        ExerciseMoves();
    }
    return 0;
}
