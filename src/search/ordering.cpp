/*
 * Scores a node's moves in bands and learns which quiet moves to favour. ScoreMoves leaves the
 * list unsorted, for PickNextMove to select from. It reads the tables that UpdateHistory and
 * UpdateKillers fill.
 */
#include "search/ordering.h"

#include <cstring>

#include "search/see.h"

void ScoreMoves(MoveList& list, const Position& pos, Move hashMove, const OrderingTables& tables,
                int ply) {
    Move killerMove = tables.killer[ply], mateKillerMove = tables.mateKiller[ply];
    for (int i = 0; i < list.count; i++) {
        MoveEntry& entry = list.entries[i];
        Move m = entry.move;
        if (m == hashMove) {
            entry.score = HashMoveScore;
        } else if (IsCaptureOrPromotion(m)) {
            entry.score = CaptureScore + StaticExchange(pos, m, OrderingForm);
        } else if (m == mateKillerMove) {
            entry.score = MateKillerScore;
        } else if (m == killerMove) {
            entry.score = KillerScore;
        } else {
            entry.score = tables.history[MovePiece(m)][MoveTo(m)];
        }
    }
}

void UpdateHistory(OrderingTables& tables, Move m, int depth) {
    if (MoveCaptured(m)) return;
    int32_t& counter = tables.history[MovePiece(m)][MoveTo(m)];
    // The square favours deep nodes: depth 8 adds 64, depth 2 only 4.
    counter += depth * depth;
    if (counter >= HistoryLimit) {
        // Halving every counter, not just the full one, roughly keeps their proportions.
        for (auto& row : tables.history) {
            for (int32_t& value : row) value /= 2;
        }
    }
}

void UpdateKillers(OrderingTables& tables, Move m, int score, int ply) {
    if (IsCaptureOrPromotion(m)) return;
    // A winning mate score goes to its own table, so a later ordinary cut-off at this ply does not
    // overwrite it.
    if (score >= MateWithinSearchBound && score <= MateScore) {
        tables.mateKiller[ply] = m;
    } else {
        tables.killer[ply] = m;
    }
}

void ClearHistory(OrderingTables& tables) {
    memset(&tables, 0, sizeof tables);
}
