// Coordinate text of squares and moves.
#pragma once

#include "board/types.h"

// How move text writes castling: the king going to its square (standard chess, e1g1), the king
// taking its own rook (UCI's Chess960, e1h1), or O-O and O-O-O (xboard's Fischer random
// chess, the console's Chess960 games). The front end sets it with the game's rules.
enum class CastlingText { KingToItsSquare, KingTakesRook, Castles };
extern CastlingText castlingText;

// buffer: at least 3 characters.
char* SquareToText(Square sq, char* buffer);
// buffer: at least 6 characters.
char* MoveToText(Move m, char* buffer);
