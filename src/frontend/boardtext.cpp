/*
 * Prints a position through Output: PrintFen as one FEN line, PrintBoard as a diagram followed by
 * the moves on the undo stack.
 */
#include "frontend/boardtext.h"

#include "board/move.h"
#include "frontend/output.h"

void PrintFen(const Position& pos) {
    char fen[FenBufferSize];
    Output("%s\n\n", GetFen(pos, fen));
}

void PrintBoard(const Position& pos) {
    Output("\n");
    // Square 0 comes first, so row 0, Black's home rank, is printed at the top.
    for (Square sq = 0; sq < 64; ++sq) {
        PieceCode code = pos.board[sq];
        if (code != Empty && ColourOf(code) == White) Highlight(true);
        Output(" %c", code == Empty ? '-' : PieceLetters[code][0]);
        Highlight(false);
        if (FileOf(sq) == 7) Output("\n");
    }
    if (pos.undoCount != 0) {
        Output("\n ");
        char text[6];
        for (int i = 0; i < pos.undoCount; ++i)
            Output("%s ", MoveToText(pos.undoStack[i].move, text));
        Output("\n ");
    }
    Output("\n");
}
