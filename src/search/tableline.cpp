#include "search/tableline.h"

#include "board/makemove.h"
#include "board/movegen.h"
#include "search/tt.h"

namespace {

// The generated move of pos equal to the table's move: the table's check holds only part of
// the key, so its move may belong to another position.
Move GeneratedMove(const Position& pos, Move tableMove) {
    MoveList list;
    ClearMoveList(list);
    GenerateAllMoves(list, pos);
    for (int i = 0; i < list.count; ++i) {
        if (MoveAt(list, i) == tableMove) return tableMove;
    }
    return 0;
}

bool SeenBefore(const Position& pos) {
    for (int i = 0; i < pos.undoCount; ++i) {
        if (pos.undoStack[i].hash == pos.hash) return true;
    }
    return false;
}

}  // namespace

MoveLine CompleteFromTable(const Position& root, const MoveLine& line, int length) {
    MoveLine full = line;
    if (int(full.size()) >= length) return full;
    Position pos = root;
    for (Move m : line) {
        if (!MakeMove(pos, m)) return full;
    }
    while (int(full.size()) < length) {
        HashEntry entry;
        if (!FindHashEntry(pos, entry)) break;
        Move m = GeneratedMove(pos, entry.move);
        if (m == 0 || !MakeMove(pos, m) || SeenBefore(pos)) break;
        full.push_back(m);
    }
    return full;
}
