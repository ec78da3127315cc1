// Shared set-up for the search tests: board tables, positions from FEN and moves by text.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "board/makemove.h"
#include "board/move.h"
#include "board/movegen.h"
#include "board/position.h"
#include "frontend/commandloop.h"
#include "search/ordering.h"
#include "search/search.h"
#include "search/searchstate.h"
#include "search/tt.h"

// Resizes the table without printing its size line.
inline void QuietResizeHash(double megabytes) {
    ProtocolMode saved = protocolMode;
    protocolMode = Uci;
    ResizeHash(megabytes);
    protocolMode = saved;
}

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

// A fresh search state on the given position: a new empty table, cleared ordering tables,
// no limits.
inline void PrepareSearch(const Position& pos, double hashMegabytes = 16) {
    searchPosition = pos;
    SetLimits(0, 0, 0, 0, 0);
    searchState = NotSearching;
    stopRequest = NoStop;
    nodeCount = 0;
    bestLine.clear();
    hashAge = 0;
    QuietResizeHash(hashMegabytes);
    ClearHistory();
    StartSearchClock();
}
