/*
 * Writes squares and moves as text into the caller's buffer and returns that buffer; castlingText
 * changes only how castling moves look.
 */
#include "board/move.h"

#include <cstring>

CastlingText castlingText = CastlingText::KingToItsSquare;

char* SquareToText(Square sq, char* buffer) {
    if (sq < 0 || sq >= 64) {
        buffer[0] = '-';
        buffer[1] = '\0';
    } else {
        buffer[0] = char('a' + FileOf(sq));
        // Row 0 is the eighth rank, so row 6 gives '2'.
        buffer[1] = char('8' - RowOf(sq));
        buffer[2] = '\0';
    }
    return buffer;
}

char* MoveToText(Move m, char* buffer) {
    Square to = MoveTo(m);
    if (IsCastling(m)) {
        CastlingSquares c = CastlingSquaresOf(m);
        if (castlingText == CastlingText::Castles) {
            return strcpy(buffer, c.rookFrom > c.kingFrom ? "O-O" : "O-O-O");
        }
        to = castlingText == CastlingText::KingTakesRook ? c.rookFrom : c.kingTo;
    }
    SquareToText(MoveFrom(m), buffer);
    SquareToText(to, buffer + 2);
    static const char PromotionLetters[16] = {0,   0,   0,   0,   'n', 'n', 'b', 'b',
                                              'r', 'r', 'q', 'q', 0,   0,   0,   0};
    // The code's low bit is the colour, so each letter stands twice; without a promotion the zero
    // entry ends the text after four characters.
    buffer[4] = PromotionLetters[MovePromotion(m)];
    buffer[5] = '\0';
    return buffer;
}
