// Shared helpers for the search tests: positions from FEN, moves by their text, played lines.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "board/attacks.h"
#include "board/makemove.h"
#include "board/move.h"
#include "board/movegen.h"
#include "board/position.h"
#include "frontend/commandloop.h"
#include "plain_root.h"
#include "search/ordering.h"
#include "search/search.h"
#include "search/searchstate.h"
#include "search/tt.h"

inline Position PositionFromFen(const char* fen) {
    Position pos;
    EXPECT_TRUE(SetFromFen(pos, fen)) << fen;
    return pos;
}

// The generated move of pos whose coordinate text is text, 0 if there is none.
inline Move FindMove(const Position& pos, const char* text) {
    MoveList list;
    GenerateAllMoves(list, pos);
    char buffer[8];
    for (int i = 0; i < list.count; i++) {
        if (strcmp(MoveToText(MoveAt(list, i), buffer), text) == 0) return MoveAt(list, i);
    }
    return 0;
}

inline void PlayMoves(Position& pos, std::initializer_list<const char*> moves) {
    for (const char* text : moves) {
        Move m = FindMove(pos, text);
        ASSERT_NE(m, 0u) << text;
        ASSERT_TRUE(MakeMove(pos, m)) << text;
    }
}

inline std::string LineText(const MoveLine& line) {
    std::string text;
    char buffer[8];
    for (Move m : line) {
        if (!text.empty()) text += ' ';
        text += MoveToText(m, buffer);
    }
    return text;
}
