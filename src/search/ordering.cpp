#include "search/ordering.h"

#include <cstring>

#include "search/see.h"

int32_t history[14][64];
Move killer[MaxPly];
Move mateKiller[MaxPly];

void ScoreMoves(MoveList& list, const Position& pos, Move hashMove, Move killerMove,
                Move mateKillerMove) {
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
            entry.score = history[MovePiece(m)][MoveTo(m)];
        }
    }
}

void UpdateHistory(Move m, int depth) {
    if (MoveCaptured(m)) return;
    int32_t& counter = history[MovePiece(m)][MoveTo(m)];
    counter += depth * depth;
    if (counter >= HistoryLimit) {
        for (auto& row : history) {
            for (int32_t& value : row) value /= 2;
        }
    }
}

void UpdateKillers(Move m, int score, int ply) {
    if (IsCaptureOrPromotion(m)) return;
    if (score >= 32705 && score <= 32768) {
        mateKiller[ply] = m;
    } else {
        killer[ply] = m;
    }
}

void ClearHistory() {
    memset(history, 0, sizeof history);
    memset(killer, 0, sizeof killer);
    memset(mateKiller, 0, sizeof mateKiller);
}
