// Helpers of the board tests: positions from FEN, their texts, and comparing every field.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/move.h"
#include "board/movegen.h"
#include "board/position.h"
#include "board/san.h"

// A refused text is recorded as a test failure, yet a position is still returned, so the calling
// test runs on.
inline Position FromFen(const char* fen) {
    Position pos;
    EXPECT_TRUE(SetFromFen(pos, fen));
    return pos;
}

inline std::string Fen(const Position& pos) {
    char buffer[FenBufferSize];
    return GetFen(pos, buffer);
}

inline std::vector<std::string> MoveTexts(const MoveList& list) {
    std::vector<std::string> texts;
    // Room for four square characters, a promotion letter and the terminator; each text is copied
    // into its string before the buffer is used again.
    char text[6];
    for (int i = 0; i < list.count; ++i) texts.push_back(MoveToText(MoveAt(list, i), text));
    return texts;
}

inline Bitboard Squares(std::initializer_list<const char*> names) {
    Bitboard bb = 0;
    // Squares run from a8 = 0 along the ranks to h1 = 63, so "e3" gives 4 + 8 * 5 = 44.
    for (const char* n : names) bb |= SquareBit((n[0] - 'a') + 8 * ('8' - n[1]));
    return bb;
}

inline Move Parse(Position& pos, const char* text) {
    return ParseMove(text, pos);
}

inline std::string San(Position& pos, const char* coordinate) {
    char buffer[SanBufferSize];
    Move m = ParseMove(coordinate, pos);
    // A text that gives no move is reported here with its coordinates, which tells a parsing
    // failure from wrong notation.
    EXPECT_NE(m, 0u) << coordinate;
    return MoveToSan(m, pos, buffer);
}

// Every field a move may touch, compared after make/unmake round trips.
inline void ExpectSamePosition(const Position& a, const Position& b) {
    // Covers all piece codes, the unused 0 and 1 included; of the undo history only the count is
    // compared, at the end.
    for (int c = 0; c < 14; ++c) {
        EXPECT_EQ(a.pieceBits[c], b.pieceBits[c]);
        EXPECT_EQ(a.pieceCount[c], b.pieceCount[c]);
    }
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(a.colourBits[k], b.colourBits[k]);
        EXPECT_EQ(a.kingSquare[k], b.kingSquare[k]);
        EXPECT_EQ(a.material[k], b.material[k]);
        EXPECT_EQ(a.phaseMaterial[k], b.phaseMaterial[k]);
    }
    for (int s = 0; s < 64; ++s) EXPECT_EQ(a.board[s], b.board[s]);
    EXPECT_EQ(a.castling, b.castling);
    EXPECT_EQ(a.epSquare, b.epSquare);
    EXPECT_EQ(a.fiftyCounter, b.fiftyCounter);
    EXPECT_EQ(a.hash, b.hash);
    EXPECT_EQ(a.pawnHash, b.pawnHash);
    EXPECT_EQ(a.ply, b.ply);
    EXPECT_EQ(a.sideToMove, b.sideToMove);
    EXPECT_EQ(a.undoCount, b.undoCount);
}
