// Follows the book from the starting position, as the engine would play it, checking that
// every book move is legal in the position it is offered for.
#pragma once

#include <string>

#include "board/makemove.h"
#include "board/position.h"
#include "book/book.h"

inline void WalkBook(int plies) {
    static Position pos;
    SetStartPosition(pos);
    std::string text;
    for (int i = 0; i < plies; ++i) {
        Move m = ProbeBook(pos, text);
        if (m == 0) return;
        if (!MakeMove(pos, m)) __builtin_trap();
    }
}
