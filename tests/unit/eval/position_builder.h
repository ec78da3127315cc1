// Test positions built from random play and random placement with the engine's own move
// generator, for the evaluation's symmetry checks.
#pragma once

#include <cstdint>
#include <string>

#include "board/attacks.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/position.h"

// A small generator of its own, so that tests never disturb the engine's randomState.
struct TestRandom {
    uint64_t state;
    uint32_t Next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return uint32_t(state >> 32);
    }
    int Below(int n) { return int(Next() % uint32_t(n)); }
};

enum class PlayStyle { Uniform, Captures, Promotions };

// Plays one random legal move chosen by style; false when the side to move has none.
// Captures prefers captures (games that run into endings); Promotions prefers promotions,
// then pawn moves, so that games gather promoted pieces.
inline bool PlayRandomMove(Position& pos, TestRandom& random, PlayStyle style) {
    MoveList moves;
    ClearMoveList(moves);
    GenerateAllMoves(moves, pos);
    Move legal[MaxMoves], preferred[MaxMoves], promotions[MaxMoves];
    int legalCount = 0, preferredCount = 0, promotionCount = 0;
    for (int i = 0; i < moves.count; ++i) {
        Move m = MoveAt(moves, i);
        if (!MakeMove(pos, m)) continue;
        UnmakeMove(pos);
        legal[legalCount++] = m;
        if (MovePromotion(m)) promotions[promotionCount++] = m;
        bool isPawnMove = TypeOf(MovePiece(m)) == Pawn;
        if ((style == PlayStyle::Captures && MoveCaptured(m)) ||
            (style == PlayStyle::Promotions && isPawnMove))
            preferred[preferredCount++] = m;
    }
    if (legalCount == 0) return false;
    Move chosen;
    if (style == PlayStyle::Promotions && promotionCount)
        chosen = promotions[random.Below(promotionCount)];
    else if (preferredCount && random.Below(4) != 0)
        chosen = preferred[random.Below(preferredCount)];
    else
        chosen = legal[random.Below(legalCount)];
    return MakeMove(pos, chosen);
}

// The FEN placement field of a board of FEN letters, '.' for an empty square.
inline std::string PlacementText(const char board[64]) {
    std::string fen;
    for (int row = 0; row < 8; ++row) {
        int run = 0;
        for (int file = 0; file < 8; ++file) {
            char c = board[row * 8 + file];
            if (c == '.') {
                ++run;
                continue;
            }
            if (run) fen += char('0' + run);
            run = 0;
            fen += c;
        }
        if (run) fen += char('0' + run);
        if (row < 7) fen += '/';
    }
    return fen;
}

// Places the pieces given by their FEN letters on random squares (pawns on ranks 2 to 7),
// with the side to move chosen at random, until the side not to move is not in check and
// the kings do not touch.
inline void PlaceRandomly(Position& pos, TestRandom& random, const char* letters) {
    for (;;) {
        char board[64];
        for (char& c : board) c = '.';
        for (const char* l = letters; *l; ++l) {
            bool pawn = *l == 'P' || *l == 'p';
            Square s;
            do s = pawn ? 8 + random.Below(48) : random.Below(64);
            while (board[s] != '.');
            board[s] = *l;
        }
        std::string fen = PlacementText(board);
        fen += random.Below(2) ? " b - -" : " w - -";
        SetFromFen(pos, fen.c_str());
        int waiting = pos.sideToMove ^ 1;
        bool kingsTouch =
            (KingAttacks[pos.kingSquare[White]] & SquareBit(pos.kingSquare[Black])) != 0;
        if (!kingsTouch && !IsAttacked(pos, pos.kingSquare[waiting], pos.sideToMove)) return;
    }
}
