// libFuzzer target: arbitrary bytes as FEN, then every generator, SAN for every move, and
// every legal move made and taken back, which must restore the position exactly; the legality
// test and the legal-move counter must agree with make-move. With two kings of one colour
// only one king square is kept, so there the restoration is not compared, and a move taking
// one of them is not made.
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

Position position;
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
    bool checkState = position.pieceCount[WhiteKing] <= 1 && position.pieceCount[BlackKing] <= 1;
    char san[SanBufferSize];
    char fen[FenBufferSize];
    int legal = 0;
    for (int i = 0; i < list.count; ++i) {
        Move move = MoveAt(list, i);
        // Taking one of several kings leaves the king square on the taken one, which the
        // position check of this build reports: only a set-up with several kings of a side,
        // and that side in check with the other to move, has such a move.
        if (!checkState && MoveCaptured(move) == (King | (position.sideToMove ^ 1))) {
            legal += IsLegalMove(position, move);
            continue;
        }
        MoveToSan(move, position, san);
        if (checkState && !SameState(position, before)) __builtin_trap();
        bool predicted = IsLegalMove(position, move);
        bool made = MakeMove(position, move);
        if (predicted != made) __builtin_trap();
        if (made) {
            ++legal;
            GetFen(position, fen);
            UnmakeMove(position);
        }
        if (checkState && !SameState(position, before)) __builtin_trap();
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
    char fen[FenBufferSize];
    GetFen(position, fen);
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
