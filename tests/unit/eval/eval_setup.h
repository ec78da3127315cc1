// Helpers of the evaluation tests (the tables are built by the test environment).
#pragma once

#include "board/position.h"
#include "eval/evaluate.h"
#include "eval/pawns.h"

inline Position FromFen(const char* fen) {
    Position pos;
    SetFromFen(pos, fen);
    return pos;
}

// The pawn cache every evaluation test goes through, cleared before its first use.
inline PawnTable& TestPawnTable() {
    static PawnTable& table = *[] {
        static PawnTable cleared;
        ClearPawnTable(cleared);
        return &cleared;
    }();
    return table;
}

inline int Eval(const Position& pos, int alpha, int beta) {
    return Evaluate(pos, TestPawnTable(), alpha, beta);
}

inline int FullEval(const Position& pos) {
    return Eval(pos, -Infinity, Infinity);
}

// The full score from White's side.
inline int WhiteView(const Position& pos) {
    return pos.sideToMove == White ? FullEval(pos) : -FullEval(pos);
}

inline int WhiteView(const char* fen) {
    return WhiteView(FromFen(fen));
}
