#include "board/chess960.h"

#include <cstdio>

namespace {

// The back row of a start number, a-file first, in White's letters: the light-squared
// bishop, the dark-squared one, the queen, the knights by the table of their ten placements,
// then rook, king and rook on the three squares left.
void BackRow(int number, char row[8]) {
    for (int file = 0; file < 8; ++file) row[file] = 0;
    row[2 * (number % 4) + 1] = 'B';
    number /= 4;
    row[2 * (number % 4)] = 'B';
    number /= 4;
    // Puts a piece on the n-th empty square.
    auto place = [row](int n, char piece) {
        for (int file = 0; file < 8; ++file) {
            if (row[file] == 0 && n-- == 0) {
                row[file] = piece;
                return;
            }
        }
    };
    place(number % 6, 'Q');
    number /= 6;
    static const int Knights[10][2] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 1},
                                       {1, 2}, {1, 3}, {2, 2}, {2, 3}, {3, 3}};
    // The second knight's index counts the empty squares left after the first.
    place(Knights[number][0], 'N');
    place(Knights[number][1], 'N');
    place(0, 'R');
    place(0, 'K');
    place(0, 'R');
}

}  // namespace

bool Chess960StartFen(int white, int black, char* buffer) {
    if (white < 0 || white >= Chess960Positions || black < 0 || black >= Chess960Positions) {
        return false;
    }
    char whiteRow[8], blackRow[8];
    BackRow(white, whiteRow);
    BackRow(black, blackRow);
    for (char& piece : blackRow) piece = char(piece + ('a' - 'A'));
    sprintf(buffer, "%.8s/pppppppp/8/8/8/8/PPPPPPPP/%.8s w KQkq - 0 1", blackRow, whiteRow);
    return true;
}
