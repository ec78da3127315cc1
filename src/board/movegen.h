// Pseudo-legal move generation in the engine's fixed order.
#pragma once

#include "board/position.h"
#include "board/types.h"

constexpr int MaxMoves = 256;

struct MoveEntry {
    Move move;
    int32_t score;
};

struct MoveList {
    MoveEntry entries[MaxMoves];
    int32_t count;
};

// One list per ply for the search, one per remaining depth for perft.
extern MoveList PlyMoveLists[MaxPly];

inline Move MoveAt(const MoveList& list, int i) {
    return list.entries[i].move;
}
// Moves beyond the list's capacity (only possible in set-up positions crowded with promoted
// pieces) are dropped rather than written past its end.
inline void AddMove(MoveList& list, Move m) {
    if (list.count < MaxMoves) list.entries[list.count++].move = m;
}
void ClearMoveList(MoveList& list);

void GenerateAllMoves(MoveList& list, const Position& pos);
void GenerateCaptures(MoveList& list, const Position& pos);
void GenerateQuietChecks(MoveList& list, const Position& pos);
void GenerateEvasions(MoveList& list, const Position& pos);
// The number of legal moves, counted without making them (leaf counting); equals the moves of
// GenerateAllMoves that MakeMove accepts.
int CountLegalMoves(const Position& pos);
// True when m is one of the position's legal moves: a move word from elsewhere (a list kept
// from another position) is tested before it is made.
bool IsLegalIn(const Position& pos, Move m);
