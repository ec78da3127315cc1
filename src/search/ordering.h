// Move ordering: hash move, captures by exchange value, killers, then history.
#pragma once

#include <cstdint>

#include "board/movegen.h"
#include "board/position.h"
#include "board/types.h"

constexpr int32_t HashMoveScore = 0x40000000;
constexpr int32_t CaptureScore = 0x20000000;
constexpr int32_t MateKillerScore = 0x18000000;
constexpr int32_t KillerScore = 0x10000000;
// History counters are halved when one reaches this, so they stay below the killers.
constexpr int32_t HistoryLimit = 0x0FFFFFFF;

// What one search learns about quiet moves as it goes.
struct OrderingTables {
    // Indexed by moving piece code and target square.
    int32_t history[14][64];
    Move killer[MaxPly];
    // Quiet moves whose cut-off carried a winning mate score.
    Move mateKiller[MaxPly];
};

inline bool IsCaptureOrPromotion(Move m) {
    return (m >> 16) & 0xFF;
}

// Scores the moves of a node at ply for ordering.
void ScoreMoves(MoveList& list, const Position& pos, Move hashMove, const OrderingTables& tables,
                int ply);
// Scans the entries behind i, swapping each that scores above entry i into place, until one
// reaches stopAt. The entry at i travels in a register, so each swap writes one entry.
inline void SelectInto(MoveList& list, int i, int32_t stopAt) {
    MoveEntry* entries = list.entries;
    MoveEntry held = entries[i];
    for (int j = i + 1; j < list.count; j++) {
        if (entries[j].score > held.score) {
            MoveEntry better = entries[j];
            entries[j] = held;
            held = better;
            if (held.score >= stopAt) break;
        }
    }
    entries[i] = held;
}

// Brings the best remaining entry to index i; among equal scores the earlier one stays.
inline void PickNextMove(MoveList& list, int i) {
    SelectInto(list, i, INT32_MAX);
}

// The same selection for a loop that picks i = 0, 1, 2, ... in turn. After each pick no entry
// behind i scores above entry i, so ceiling (any value before the first pick) carries that
// score to the next pick. Once entry i reaches it nothing further back can displace it, and
// the rest of the scan, which would swap nothing, is skipped.
inline void PickNextMove(MoveList& list, int i, int32_t& ceiling) {
    if (i == 0) {
        SelectInto(list, 0, INT32_MAX);
    } else if (list.entries[i].score < ceiling) {
        SelectInto(list, i, ceiling);
    }
    ceiling = list.entries[i].score;
}

// A deferred move goes to the end of the list with the lowest score, behind every move not
// yet searched, and is never deferred again.
constexpr int32_t DeferredScore = INT32_MIN;
inline bool DeferMove(MoveList& list, int i) {
    if (list.count == MaxMoves || list.entries[i].score == DeferredScore) return false;
    list.entries[list.count++] = {list.entries[i].move, DeferredScore};
    return true;
}

// For a move that raised alpha, with the remaining depth of its node.
void UpdateHistory(OrderingTables& tables, Move m, int depth);
// For a move that produced a cut-off with score at the node of the given ply; captures and
// promotions never become killers.
void UpdateKillers(OrderingTables& tables, Move m, int score, int ply);
void ClearHistory(OrderingTables& tables);
