// Builds the engine's start-up tables once for tests that search or write SAN.
#pragma once

#include "board/attacks.h"
#include "board/zobrist.h"
#include "eval/evaluate.h"
#include "search/tt.h"

inline void PrepareEngineTables() {
    static bool prepared = false;
    if (prepared) return;
    prepared = true;
    InitAttackTables();
    InitZobrist();
    ResizeHash(4);
    InitEvalTables();
}
