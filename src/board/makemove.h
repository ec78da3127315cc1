// Making and taking back moves and null moves.
#pragma once

#include "board/position.h"
#include "board/types.h"

// False when the move leaves the mover's king attacked; the position is then exactly as
// before, except that a full history may have dropped its oldest records.
bool MakeMove(Position& pos, Move m);
void UnmakeMove(Position& pos);
// Whether a generated move leaves the mover's king safe, decided without making it; agrees
// with MakeMove on every generated move (leaf counting uses it).
bool IsLegalMove(const Position& pos, Move m);
// A pawn capture onto the en-passant square is always the en-passant capture: the generator
// never produces an ordinary capture onto that square.
constexpr bool IsEnPassantCapture(Move m, Square epSquare) {
    return TypeOf(MovePiece(m)) == Pawn && MoveTo(m) == epSquare && MoveCaptured(m) != Empty;
}
void MakeNullMove(Position& pos);
void UnmakeNullMove(Position& pos);

// How often the position has stood on the board since the last capture or pawn move, this
// time counted; a null move in between hides everything before it (1).
inline int Occurrences(const Position& pos) {
    int count = 1;
    for (int i = pos.undoCount - 1; i >= 0; i--) {
        const UndoRecord& record = pos.undoStack[i];
        if (record.hash == pos.hash) count++;
        if (record.move == 0) return 1;
        if (MoveCaptured(record.move) || TypeOf(MovePiece(record.move)) == Pawn) break;
    }
    return count;
}
// One earlier occurrence, which the searches count as a draw.
inline bool IsRepetition(const Position& pos) {
    return Occurrences(pos) >= 2;
}
